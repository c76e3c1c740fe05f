// What the popups show and play: string-table texts in the current language on their labels
// (with the current language's font), and their button sounds. Used by the standard popups.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class Text;
}

namespace WenloSoft::PopupTexts {

// The string-table text of `id` in the current language; a missing row reads as "" (the label
// then shows nothing).
std::string LocalString(int32_t id);
// Puts `text` on the label with the current language's font (none: nothing happens).
void SetLabel(Engine::Text* label, const std::string& text);
inline void SetLocalLabel(Engine::Text* label, int32_t id) { SetLabel(label, LocalString(id)); }

// Plays a sound effect by name ("menu_select") through the installed player. With none
// installed the effect is skipped (one error line per run).
void PlayEffect(const std::string& name);
// Installs the effect player (the host: the game's sound; tests: a recorder). Answers the
// previous one.
std::function<void(const std::string&)> SetEffectPlayer(std::function<void(const std::string&)> player);

}  // namespace WenloSoft::PopupTexts
