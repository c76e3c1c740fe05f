#include "frame/sound/WLBGMPlayer.h"

#include <set>

#include <fmt/format.h>

#include "data/GameConfig.h"
#include "frame/WLDebug.h"
#include "frame/sound/SoundClipSource.h"
#include "frame/sound/WLSound.h"
#include "platform/audio/AudioDevice.h"

namespace WenloSoft {

namespace {
// Steps summed in float land a hair off their mark (1 - 5 x 0.2 is not exactly 0): a volume this
// close counts as arrived, so a fade takes the number of ticks its settings say.
constexpr float kVolumeSlack = 1e-4f;

// One warning per unknown track name, so a screen that asks every frame does not flood the log.
void WarnUnknownTrack(const std::string& name) {
  static std::set<std::string> warned;
  if (warned.insert(name).second) WLDebug::LogWarning("Sound: no music track \"" + name + "\" in SoundInfo");
}
}  // namespace

void WLBGMPlayer::LogStart(const std::string& name) const {
  WLDebug::Log(fmt::format("Sound: music \"{}\" starts at output frame {}", name,
                           WLSound::Device().mixer().playedFrames()));
}

void WLBGMPlayer::Awake() {
  CreateOutput(true, 0.0f);
}

bool WLBGMPlayer::mute() const {
  return audioSource && audioSource->mute();
}

void WLBGMPlayer::Setmute(bool value) {
  if (!audioSource) return;
  audioSource->SetMute(value);
  if (value)
    audioSource->Stop();
  else
    PlayBGM(nowBGMName);
}

void WLBGMPlayer::Play(const std::string& strIndex_) {
  if (strIndex_.empty()) return;
  if (!nowBGMName.empty() && strIndex_ == nowBGMName) return;
  nowBGMName = strIndex_;
  PlayBGM(strIndex_);
}

void WLBGMPlayer::PlayBGM(const std::string& name) {
  if (name.empty()) return;
  auto it = dicBGMItem.find(name);
  if (it == dicBGMItem.end()) {
    WarnUnknownTrack(name);
    return;
  }
  BGMItem& item = it->second;
  if (item.audioClip) {
    PlaySound(item);
    return;
  }
  if (item.isLoading) return;  // the answer on its way plays it when it is still wanted
  item.isLoading = true;
  std::weak_ptr<bool> alive = AliveToken();
  RequestSoundClip(item.index, [this, alive, name](Engine::AudioClipPtr clip) {
    if (alive.expired()) return;
    auto found = dicBGMItem.find(name);
    if (found == dicBGMItem.end()) return;
    found->second.isLoading = false;
    if (!clip) {
      WLDebug::LogError("Sound: the music clip \"" + found->second.index + "\" could not be loaded");
      return;
    }
    found->second.audioClip = std::move(clip);
    // Only the track still asked for plays: a slow clip must not replace a later choice.
    if (nowBGMName == name) PlaySound(found->second);
  });
}

void WLBGMPlayer::Stop() {
  nowBGMName.clear();
  if (audioSource) audioSource->Stop();
}

void WLBGMPlayer::SetData(const SoundConfig& config_) {
  if (!CheckConfig(config_)) return;
  strPath = config_.path;
  dicBGMItem.clear();
  for (const std::string& name : config_.indexList) {
    BGMItem item;
    item.index = name;
    dicBGMItem.emplace(name, std::move(item));
  }
}

void WLBGMPlayer::PlaySound(BGMItem& bgmItem_) {
  if (!audioSource) return;
  audioSource->Stop();
  audioSource->SetClip(bgmItem_.audioClip);
  if (!audioSource->mute() && bgmItem_.audioClip) {
    audioSource->Play();
    LogStart(nowBGMName);
  }
}

// --- cross-fading player ---

float WLBGMPlayerFadeInOut::volume() const {
  return audioSource ? audioSource->volume() : 0.0f;
}

void WLBGMPlayerFadeInOut::Setvolume(float value) {
  if (audioSource) audioSource->SetVolume(value);
  _volume = audioSource ? audioSource->volume() : value;  // the clamped value is the target
}

void WLBGMPlayerFadeInOut::Setmute(bool value) {
  // A fade left running under a mute would start the next clip while muted.
  if (value) {
    StopFades();
    _clipNextBgm = nullptr;
  }
  WLBGMPlayer::Setmute(value);
}

void WLBGMPlayerFadeInOut::Stop() {
  _clipNextBgm = nullptr;
  nowBGMName.clear();
  StartFade(FadeOut());
}

void WLBGMPlayerFadeInOut::PlaySound(BGMItem& bgmItem_) {
  if (!audioSource || audioSource->mute()) return;
  if (_bAudioClipFading) StopFades();
  if (audioSource->isPlaying()) {
    _clipNextBgm = bgmItem_.audioClip;
    StartFade(FadeOut());
  } else {
    _clipNextBgm = nullptr;
    audioSource->SetClip(bgmItem_.audioClip);
    StartFade(FadeIn());
  }
}

void WLBGMPlayerFadeInOut::StartFade(Engine::Routine routine) {
  StopFades();
  _fade = StartRoutine(std::move(routine));
}

void WLBGMPlayerFadeInOut::StopFades() {
  if (_fade) StopRoutine(_fade);
  _fade = {};
  _bAudioClipFading = false;
}

Engine::Routine WLBGMPlayerFadeInOut::FadeIn() {
  const GameConfig& config = GameConfig::Instance();
  const double tick = config.bgmFadeTickTime;
  _bAudioClipFading = true;
  audioSource->SetVolume(0.0f);
  audioSource->Play();
  LogStart(nowBGMName);
  while (true) {
    const float step = static_cast<float>(_volume * tick / config.bgmFadeInTime);
    // A step of nothing (a zero target, or fade settings of 0) would never arrive: land now.
    if (audioSource->volume() + kVolumeSlack >= _volume || !(step > 0.0f) || !(tick > 0.0)) {
      audioSource->SetVolume(_volume);
      _bAudioClipFading = false;
      co_return;
    }
    audioSource->SetVolume(audioSource->volume() + step);
    co_await Engine::WaitSeconds(tick);
  }
}

Engine::Routine WLBGMPlayerFadeInOut::FadeOut() {
  const GameConfig& config = GameConfig::Instance();
  const double tick = config.bgmFadeTickTime;
  _bAudioClipFading = true;
  while (audioSource->volume() > kVolumeSlack) {
    const float step = static_cast<float>(_volume * tick / config.bgmFadeOutTime);
    if (!(step > 0.0f) || !(tick > 0.0)) break;
    audioSource->SetVolume(audioSource->volume() - step);
    co_await Engine::WaitSeconds(tick);
  }
  audioSource->SetVolume(0.0f);
  audioSource->Stop();
  _bAudioClipFading = false;
  if (_clipNextBgm) {
    audioSource->SetClip(std::move(_clipNextBgm));
    _clipNextBgm = nullptr;
    // The fade-in runs inside this routine, so the handle keeps naming the running fade.
    co_await FadeIn();
  }
}

}  // namespace WenloSoft
