// WLSoundPlayerBase: one sound player, a component on the sound manager's object that owns one
// audio output (audioSource). The base itself is the placeholder player (_dummy) that answers
// while the real players do not exist yet: Play and Stop only write an error line.
// Contract shared by the players:
//  - mute / volume read and set the output (the players refine them);
//  - Play(name) plays a configured name; Stop() stops;
//  - SetData(config) fills the player from one "SoundInfo" entry after IsContainPath and
//    IsContainIndexList accepted it ("Path가 없습니다." / "IndexList가 없습니다." otherwise).
// The output plays on the installed audio device (WLSound::Device). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "frame/sound/SoundConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace WenloSoft {

class WLSoundPlayerBase : public Engine::Component {
 public:
  std::unique_ptr<Engine::AudioSource> audioSource;
  std::string strPath;

  virtual bool mute() const;
  virtual void Setmute(bool value);
  virtual float volume() const;
  virtual void Setvolume(float value);
  virtual void Play(const std::string& strIndex_);
  virtual void Stop();
  virtual bool IsContainPath(const SoundConfig& config_) const;
  virtual bool IsContainIndexList(const SoundConfig& config_) const;
  // Fills the player from an entry; the base accepts nothing.
  virtual void SetData(const SoundConfig& config_);

  // Makes the output: looping or not, never starting by itself, at a volume.
  void CreateOutput(bool loop, float volume);

 protected:
  // Both checks, each writing its error line; answers whether the entry can be used.
  bool CheckConfig(const SoundConfig& config_) const;
  // A token that dies with the player, for answers that arrive later (clip loads).
  std::weak_ptr<bool> AliveToken() const { return _alive; }

 private:
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace WenloSoft
