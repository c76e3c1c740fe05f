// The music channel: WLBGMPlayer plays one track at a time by name, and WLBGMPlayerFadeInOut
// (the one the game uses) cross-fades from one track to the next.
// Contract of WLBGMPlayer:
//  - SetData: one BGMItem per indexList element, keyed and named by it, without a clip.
//  - Play(name): "" and the track already current do nothing; else the name becomes current
//    (nowBGMName) and PlayBGM plays it. A name that is not configured is ignored (one warning
//    line while the debug log writes).
//  - PlayBGM: the clip is loaded from the resource archives on first use and kept in its item;
//    a clip that arrives after another track became current is kept but not played.
//  - mute true stops the output; mute false plays the current track again.
// Contract of WLBGMPlayerFadeInOut (timing from GameConfig: bgmFadeInTime, bgmFadeOutTime,
// bgmFadeTickTime):
//  - volume set: the output's volume and the fade target. volume get: the output's volume now.
//  - PlaySound: a new track fades the playing one out to 0 (from where it is), stops it, then
//    fades the new one in from 0; with nothing playing it fades in at once. A fade step adds or
//    takes target × tick ÷ fade time, one step at once and then one every tick; the fade-in ends
//    exactly on the target.
//  - Stop fades out and forgets the current track. A request during a fade ends that fade.
// Fades are routines on the player's object; stopping them stops only the player's own.
#pragma once

#include <map>
#include <string>

#include "frame/sound/WLSoundPlayerBase.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Routine.h"

namespace WenloSoft {

struct BGMItem {
  Engine::AudioClipPtr audioClip;
  std::string index;
  bool isLoading = false;
};

class WLBGMPlayer : public WLSoundPlayerBase {
 public:
  std::map<std::string, BGMItem> dicBGMItem;
  std::string nowBGMName;

  bool mute() const override;
  void Setmute(bool value) override;
  void Play(const std::string& strIndex_) override;
  void Stop() override;
  void SetData(const SoundConfig& config_) override;
  virtual void PlaySound(BGMItem& bgmItem_);

  void PlayBGM(const std::string& name);

 protected:
  void Awake() override;
  // One line per start, with where the start lies in the output stream.
  void LogStart(const std::string& name) const;
};

class WLBGMPlayerFadeInOut : public WLBGMPlayer {
 public:
  float volume() const override;
  void Setvolume(float value) override;
  void Setmute(bool value) override;
  void Stop() override;
  void PlaySound(BGMItem& bgmItem_) override;

  bool isFading() const { return _bAudioClipFading; }
  const Engine::AudioClipPtr& nextClip() const { return _clipNextBgm; }

 private:
  Engine::Routine FadeIn();
  Engine::Routine FadeOut();
  void StartFade(Engine::Routine routine);
  void StopFades();

  bool _bAudioClipFading = false;
  Engine::AudioClipPtr _clipNextBgm;
  float _volume = 1.0f;  // the level a fade-in reaches (the options set it at boot)
  Engine::RoutineHandle _fade;
};

}  // namespace WenloSoft
