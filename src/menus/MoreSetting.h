// MoreSetting: the settings menu of the More frame (slot 5): a row of section buttons and one
// content page shown at a time (`contents`, by position, each an element named as kContentNames
// under the menu): 0 the language list, 1 the audio sliders, 2 the BGM list, 3 the plain
// achievements page, 4 the cloud save page (SettingsReset).
//
// Buttons: "btnLanguage" ("menu_select", page 0), "btnAudio" ("menu_select", page 1), "btnBGM"
// (page 2, no sound), "btnAchievements" ("menu_select", the achievements action), "btnReset"
// ("menu_select", the cloud action). Every opening of the menu hides every page and shows page 0.
// ShowContents(index) hides the page shown and shows page `index`; the section button of the page
// shown carries its frame (its child "goSelected"). The cloud page opens only
// after it has read the cloud copy: it takes the place of the page shown only then, so an offline
// or failed opening leaves the menu on its page; when it closes itself (offline while saving)
// the menu goes back to page 0.
//
// Achievements action: signed in, the loading overlay with its connection check, then the game
// service's achievements screen; the overlay hides when the screen returns. Cloud action: signed
// in, ShowContents(4). Not signed in, both show the overlay with its check and sign in: on success
// the action runs again, on failure the overlay hides and a one-button popup says
// GPGS_CONNECT_FAIL (90042). Offline, the overlay shows its network-error popup and nothing else
// happens.
//
// While it lives the menu installs the lobby's refreshes of its lists (LobbyMenus): after a
// language change both lists are bound again (names and marks in the new language), after a
// track change the BGM list's marks are redrawn. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "menus/AbstractMoreMenu.h"

namespace Engine {
class Button;
}

namespace WenloSoft {

class SettingsContentsBase;
class SettingLanguageScrollView;
class SettingBGMScrollView;
class SettingsLanguage;
class SettingsBGM;

class MoreSetting : public AbstractMoreMenu {
 public:
  static constexpr int CONTENT_COUNT = 5;
  static constexpr int LANGUAGE = 0, AUDIO = 1, BGM = 2, ACHIEVEMENTS = 3, RESET = 4;
  static constexpr std::array<const char*, CONTENT_COUNT> kContentNames{
      "SettingsLanguage", "SettingsAudio", "SettingsBGM", "SettingsAchievements", "SettingsReset"};

  Engine::Button* btnLanguage = nullptr;
  Engine::Button* btnAudio = nullptr;
  Engine::Button* btnBGM = nullptr;
  Engine::Button* btnAchievements = nullptr;
  Engine::Button* btnReset = nullptr;
  std::vector<SettingsContentsBase*> contents;  // by position; none where a page is missing
  SettingsContentsBase* selectedContents = nullptr;

  void WenloAwake() override;
  void WenloOnDestroy() override;
  void Show() override;
  void ShowContents(int index);
  SettingsLanguage* GetLanguageMenu() const;
  SettingsBGM* GetSettingsBGMMenu() const;

  void OnClickAchievements();
  void OnClickCloud();

 private:
  void Select(SettingsContentsBase* page);
  // Signed in: runs `signedIn`. Otherwise signs in behind the overlay and runs `again` on success.
  void WithSignIn(const std::function<void()>& signedIn, std::function<void()> again);
};

}  // namespace WenloSoft
