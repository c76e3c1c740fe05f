/*
 * Connects the language, music and sound pages of the settings to the player's options. The two
 * list pages leave the work to their scroll views and only bring the marks up to date on showing.
 * The sound page loads the stored volumes into its sliders, and from then on each slider change is
 * stored, applied to the player and saved in one go.
 */
#include "menus/SettingsContents.h"

#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "menus/SettingScrollLists.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"
#include "player/MyInfo.h"

namespace WenloSoft {

void SettingsLanguage::WenloAwake() {
  scrollView = FindComponent<SettingLanguageScrollView>(*gameObject(), "scrollView");
  if (!scrollView) WLDebug::LogError("SettingsLanguage: the page has no list scrollView");
}

void SettingsLanguage::Show() {
  SettingsContentsBase::Show();
  // The selection may have changed since the cells were last drawn, so showing the page redraws
  // their marks.
  if (scrollView) scrollView->ReloadSelect();
}

void SettingsBGM::WenloAwake() {
  scrollView = FindComponent<SettingBGMScrollView>(*gameObject(), "scrollView");
  if (!scrollView) WLDebug::LogError("SettingsBGM: the page has no list scrollView");
}

void SettingsBGM::Show() {
  SettingsContentsBase::Show();
  if (scrollView) scrollView->ReloadSelect();
}

void SettingsAudio::WenloAwake() {
  Engine::GameObject& root = *gameObject();
  sliderEffect = FindComponent<Engine::Slider>(root, "sliderEffect");
  sliderBGM = FindComponent<Engine::Slider>(root, "sliderBGM");
  goWarning = FindElement(root, "goWarning");
  if (sliderEffect)
    sliderEffect->onValueChanged.AddListener([this](float value) { OnEffectValueChange(value); });
  else
    WLDebug::LogError("SettingsAudio: the page has no slider sliderEffect");
  if (sliderBGM)
    sliderBGM->onValueChanged.AddListener([this](float value) { OnBGMValueChange(value); });
  else
    WLDebug::LogError("SettingsAudio: the page has no slider sliderBGM");
}

void SettingsAudio::Show() {
  SettingsContentsBase::Show();
  const OptionProperties& option = MyInfo::Instance().option();
  // Setting a slider calls its handler, so the opening stores the options as a move would; a
  // slider already at the stored value does not call it, so it is called here instead.
  auto set = [](Engine::Slider* slider, float value, void (SettingsAudio::*handler)(float),
                SettingsAudio* page) {
    if (!slider) return;
    // This has to be read before SetValue, since afterwards the two would match. With 0.5 stored
    // and the slider at 1, the set itself triggers the handler; at 0.5 already, the direct call
    // does.
    const bool unchanged = slider->GetValue() == value;
    slider->SetValue(value);
    if (unchanged) (page->*handler)(value);
  };
  set(sliderEffect, option.effectVolume, &SettingsAudio::OnEffectValueChange, this);
  set(sliderBGM, option.bgmVolume, &SettingsAudio::OnBGMValueChange, this);
  // The music handler also does this, but it does not run when that slider is missing; the warning
  // then still follows the stored volume.
  SetWarning();
}

void SettingsAudio::OnEffectValueChange(float value) {
  OptionProperties& option = MyInfo::Instance().option();
  option.effectVolume = value;
  WLSound::Instance()->effect().Setvolume(value);
  option.SaveData();
}

void SettingsAudio::OnBGMValueChange(float value) {
  OptionProperties& option = MyInfo::Instance().option();
  option.bgmVolume = value;
  WLSound::Instance()->bgm().Setvolume(value);
  option.SaveData();
  // The warning reads the stored option, so it is updated only after the new value is in place.
  SetWarning();
}

void SettingsAudio::SetWarning() {
  if (goWarning) goWarning->SetActive(MyInfo::Instance().option().bgmVolume <= 0);
}

}  // namespace WenloSoft
