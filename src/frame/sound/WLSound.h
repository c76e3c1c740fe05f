// WLSound: the game's sound manager, a persistent scene singleton that is also a configuration
// object (Config<WLSound>) read from the JSON text "SoundInfo". Every screen plays sound
// through it:  WLSound::Instance()->effect().Play("tf_collect");  ->bgm().Play("bgm_01");
//  - When created it keeps itself across scene changes and adds the placeholder player (_dummy),
//    the cross-fading music player and an empty effect-group map.
//  - ParseSoundInfo builds the players from arrSoundInfo: "BGM" fills the music player, any
//    other type adds an effect player for that group (the first one becomes `effect`).
//  - bgm() / effect() answer the placeholder until their player exists: its Play and Stop write
//    an error line and play nothing.
//  - StartAtBoot: the boot's sound step (load "SoundInfo", parse, volumes from the options, the
//    start track). Once per process; later calls only call onReady when it is done.
// The players play on the host's audio device (Engine::CurrentAudioDevice), or, when none is
// installed (tests, tools), on a null mixer of its own that keeps time with the frames.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Config.h"
#include "frame/WLSceneSingleton.h"
#include "frame/sound/SoundConfig.h"

namespace Engine {
class AudioDevice;
}

namespace WenloSoft {

class WLSoundPlayerBase;
class WLBGMPlayer;
class WLEffectPlayer;

class WLSound : public WLSceneSingleton<WLSound>, public Config<WLSound> {
 public:
  static constexpr const char* SOUND_INFO = "SoundInfo";

  std::vector<SoundConfig> arrSoundInfo;

  WLSoundPlayerBase& bgm();
  WLSoundPlayerBase& effect();
  // The music player (none before creation finished) and the effect players by group.
  WLBGMPlayer* bgmPlayer() const { return _bgm; }
  const std::map<std::string, WLEffectPlayer*>& effectGroups() const { return _dicEffect; }

  void ParseSoundInfo();

  // Loads "SoundInfo" through the configuration loader, then parses it, sets the music and
  // effect volumes from the options and plays the start track (OptionProperties::StartTrackId
  // of the music table). onReady is called once that is done; never when "SoundInfo" is missing.
  static void StartAtBoot(std::function<void()> onReady = {});
  // True once StartAtBoot finished.
  static bool isReady() { return _bReady; }

  // The device the players use (see above).
  static Engine::AudioDevice& Device();

  void WenloAwake() override;
  void Term() override;

  template <class V>
  void VisitFields(V& v) {
    v("arrSoundInfo", arrSoundInfo);
  }

 protected:
  void Update() override;

 private:
  void ApplyOptionsAndStartTrack();

  WLSoundPlayerBase* _dummy = nullptr;
  WLEffectPlayer* _effect = nullptr;
  WLBGMPlayer* _bgm = nullptr;
  std::map<std::string, WLEffectPlayer*> _dicEffect;
  static inline bool _bReady = false;
  static inline bool _bStarting = false;
  static inline std::vector<std::function<void()>> _onReady;
};

}  // namespace WenloSoft
