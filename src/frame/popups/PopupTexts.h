// What the popups read and play: string-table texts in the current language (for texts set at
// run time; fixed labels are WLText labels with their string id), and their button sounds.
// Used by the standard popups and the scenes that show them. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace WenloSoft::PopupTexts {

// The string-table text of `id` in the current language; a missing row reads as "" (the label
// then shows nothing).
std::string LocalString(int32_t id);

// Plays a sound effect by name ("menu_select") through the installed player. With none
// installed the effect is skipped (one error line per run).
void PlayEffect(const std::string& name);
// Installs the effect player (the host: the game's sound manager; tests: a recorder). Answers
// the previous one.
std::function<void(const std::string&)> SetEffectPlayer(std::function<void(const std::string&)> player);

}  // namespace WenloSoft::PopupTexts
