/*
 * Gives the sound players their output and the defaults they override, and also serves as the
 * placeholder whose Play and Stop only log an error. CreateOutput has to run before mute or volume
 * settings have any effect; without an output they are ignored.
 */
#include "frame/sound/WLSoundPlayerBase.h"

#include "frame/WLDebug.h"
#include "frame/sound/WLSound.h"

namespace WenloSoft {

void WLSoundPlayerBase::CreateOutput(bool loop, float volume) {
  // Assigning destroys any earlier source, together with its loop, volume and mute settings.
  audioSource = std::make_unique<Engine::AudioSource>(WLSound::Device());
  audioSource->SetLoop(loop);
  audioSource->SetVolume(volume);
}

bool WLSoundPlayerBase::mute() const {
  return audioSource && audioSource->mute();
}

void WLSoundPlayerBase::Setmute(bool value) {
  if (audioSource) audioSource->SetMute(value);
}

float WLSoundPlayerBase::volume() const {
  // Without an output the volume reads as 0, just as mute reads as false.
  return audioSource ? audioSource->volume() : 0.0f;
}

void WLSoundPlayerBase::Setvolume(float value) {
  if (audioSource) audioSource->SetVolume(value);
}

void WLSoundPlayerBase::Play(const std::string& strIndex_) {
  WLDebug::LogError(strIndex_ + " 사운드는 _dummy에서 플레이했습니다.");
}

void WLSoundPlayerBase::Stop() {
  WLDebug::LogError("Stop()을 _dummy에서 호출했습니다.");
}

bool WLSoundPlayerBase::IsContainPath(const SoundConfig& config_) const {
  return !config_.path.empty();
}

bool WLSoundPlayerBase::IsContainIndexList(const SoundConfig& config_) const {
  return !config_.indexList.empty();
}

// The placeholder keeps no items, so it ignores any entry.
void WLSoundPlayerBase::SetData(const SoundConfig&) {}

// Players call this before changing their own data; the path is tested first, so an entry lacking
// both logs only the path error.
bool WLSoundPlayerBase::CheckConfig(const SoundConfig& config_) const {
  if (!IsContainPath(config_)) {
    WLDebug::LogError("Path가 없습니다.");
    return false;
  }
  if (!IsContainIndexList(config_)) {
    WLDebug::LogError("IndexList가 없습니다.");
    return false;
  }
  return true;
}

}  // namespace WenloSoft
