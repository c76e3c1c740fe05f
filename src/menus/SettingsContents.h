// The settings menu's content pages (MoreSetting shows one at a time) other than the two lists
// and the cloud page:
// - SettingsContentsBase: the base of every page; a page is shown and hidden as a whole.
// - SettingsLanguage and SettingsBGM: the pages of the two lists, each its element "scrollView"
//   (SettingScrollLists.h); showing the page redraws its marks.
// - SettingsAudio: the music and effect sliders ("sliderEffect", "sliderBGM") and the warning
//   "goWarning", shown while the music volume is 0. Opening the page sets both sliders to the
//   stored volumes and the options are saved on every change of a slider, the opening's too.
//   A change gives the new volume to the effect or music player at once.
// - SettingsAchievements: a plain page (the achievements button opens the game service's screen
//   instead of it).
#pragma once

#include "frame/ui/DisplayBehaviour.h"

namespace Engine {
class GameObject;
class Slider;
}  // namespace Engine

namespace WenloSoft {

class SettingLanguageScrollView;
class SettingBGMScrollView;

class SettingsContentsBase : public DisplayBehaviour {};

class SettingsLanguage : public SettingsContentsBase {
 public:
  SettingLanguageScrollView* scrollView = nullptr;
  void WenloAwake() override;
  void Show() override;
};

class SettingsBGM : public SettingsContentsBase {
 public:
  SettingBGMScrollView* scrollView = nullptr;
  void WenloAwake() override;
  void Show() override;
};

class SettingsAudio : public SettingsContentsBase {
 public:
  Engine::Slider* sliderEffect = nullptr;
  Engine::Slider* sliderBGM = nullptr;
  Engine::GameObject* goWarning = nullptr;

  void WenloAwake() override;
  void Show() override;
  void OnEffectValueChange(float value);
  void OnBGMValueChange(float value);
  void SetWarning();
};

class SettingsAchievements : public SettingsContentsBase {};

}  // namespace WenloSoft
