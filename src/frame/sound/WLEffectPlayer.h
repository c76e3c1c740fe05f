// WLEffectPlayer: the effect channel of one effect group. Effects are played by name, once each,
// mixed over whatever already plays on the channel, with no limit on how many overlap.
// Contract:
//  - SetData: one EffectItem per indexList element, each parsed as a WLEffectConfig (a JSON
//    text); a text that does not parse is skipped with an error line naming it.
//  - Play(name): nothing while effectMute is set, for a name that is not configured (one warning
//    line while the debug log writes), or while the effect is loading or already started in this
//    frame. So one name starts at most once per frame; later frames and other names overlap.
//  - The clip of the variant nRandomNum (always 0) is loaded from the resource archives on the
//    first Play and kept; the effect plays when it arrives. A clip that cannot be loaded leaves
//    the effect loading, so it stays silent for the rest of the run (one error line).
//  - mute set mutes the output and sets effectMute, which all effect players share.
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "frame/sound/WLSoundPlayerBase.h"
#include "platform/audio/AudioClip.h"

namespace WenloSoft {

struct EffectItem {
  std::string name;
  std::map<int, Engine::AudioClipPtr> dicAudioClip;
  std::vector<std::string> listIndex;
  int nListCount = 0;
  bool isPlaying = false;
  bool isLoading = false;
  int nRandomNum = 0;
  long long playFrame = -1;  // the frame of the last start (isPlaying holds only within it)
};

class WLEffectPlayer : public WLSoundPlayerBase {
 public:
  std::map<std::string, EffectItem> dicEffectItem;
  static inline bool effectMute = false;

  bool mute() const override { return effectMute; }
  void Setmute(bool value) override;
  void Play(const std::string& strIndex_) override;
  void Stop() override;
  void SetData(const SoundConfig& config_) override;

  void PlaySound(EffectItem& item);

 protected:
  void Awake() override;
};

}  // namespace WenloSoft
