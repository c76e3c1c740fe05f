/*
 * Turns an effect group's configuration into named items and plays them over one another on a
 * single output. Play either starts a clip already kept in its item or requests it and lets the
 * answer start it. Each item's isLoading, isPlaying and playFrame decide whether a new start is
 * accepted, and the static effectMute blocks Play on all effect players.
 */
#include "frame/sound/WLEffectPlayer.h"

#include <set>

#include <fmt/format.h>

#include "frame/WLDebug.h"
#include "frame/sound/SoundClipSource.h"
#include "frame/sound/WLSound.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/json/Json.h"

namespace WenloSoft {

namespace {
long long FrameNow() {
  return Engine::App().GetTime().frameCount();
}

void WarnUnknownEffect(const std::string& name) {
  static std::set<std::string> warned;
  if (warned.insert(name).second) WLDebug::LogWarning("Sound: no effect \"" + name + "\" in SoundInfo");
}
}  // namespace

void WLEffectPlayer::Awake() {
  CreateOutput(false, 1.0f);
}

void WLEffectPlayer::Setmute(bool value) {
  if (audioSource) audioSource->SetMute(value);
  // The flag makes Play return before it looks up or loads anything, so no clip is requested while
  // muted.
  effectMute = value;
}

void WLEffectPlayer::Stop() {
  if (audioSource) audioSource->Stop();
}

void WLEffectPlayer::SetData(const SoundConfig& config_) {
  // A rejected entry returns before the map is cleared, so the items from an earlier call stay.
  if (!CheckConfig(config_)) return;
  strPath = config_.path;
  dicEffectItem.clear();
  for (const std::string& text : config_.indexList) {
    Engine::Json::ParseError error;
    auto value = Engine::Json::Parse(text, &error);
    if (!value || !value->is_object()) {
      WLDebug::LogError("Sound: the effect entry \"" + text + "\" of " + config_.type +
                        " is not a JSON object; skipped");
      continue;
    }
    WLEffectConfig effect;
    Engine::Json::Fill(*value, effect);
    // Play reads listIndex at nRandomNum without a range check, so an item must have at least one
    // asset name.
    if (effect.Name.empty() || effect.Index.empty()) {
      WLDebug::LogError("Sound: the effect entry \"" + text + "\" of " + config_.type +
                        " has no Name or no Index; skipped");
      continue;
    }
    EffectItem item;
    item.name = effect.Name;
    item.listIndex = effect.Index;
    item.nListCount = static_cast<int>(effect.Index.size());
    // emplace keeps the first item when a Name occurs twice.
    dicEffectItem.emplace(effect.Name, std::move(item));
  }
}

void WLEffectPlayer::Play(const std::string& strIndex_) {
  if (effectMute) return;
  auto it = dicEffectItem.find(strIndex_);
  if (it == dicEffectItem.end()) {
    WarnUnknownEffect(strIndex_);
    return;
  }
  EffectItem& item = it->second;
  const long long frame = FrameNow();
  // With a kept clip, a start in frame 120 refuses another in frame 120 and allows one in 121,
  // since isPlaying counts only together with playFrame.
  if (item.isLoading || (item.isPlaying && item.playFrame == frame)) return;
  item.isPlaying = true;
  item.playFrame = frame;
  if (item.dicAudioClip.count(item.nRandomNum)) {
    PlaySound(item);
    return;
  }
  // Set before the request, because the answer may come inside the call and clears it again.
  item.isLoading = true;
  const std::string asset = item.listIndex[static_cast<size_t>(item.nRandomNum)];
  // The player may be destroyed while the clip loads; the token is checked before this is touched.
  std::weak_ptr<bool> alive = AliveToken();
  RequestSoundClip(asset, [this, alive, name = strIndex_, asset](Engine::AudioClipPtr clip) {
    if (alive.expired()) return;
    // Looked up again by name, since SetData may have rebuilt the map in the meantime and a
    // reference kept from Play would dangle.
    auto found = dicEffectItem.find(name);
    if (found == dicEffectItem.end()) return;
    EffectItem& loaded = found->second;
    if (!clip) {
      // Left loading: the effect stays silent instead of asking the archives at every play.
      WLDebug::LogError("Sound: the clip \"" + asset + "\" of the effect \"" + name +
                        "\" could not be loaded");
      return;
    }
    loaded.isLoading = false;
    loaded.dicAudioClip[loaded.nRandomNum] = std::move(clip);
    // The start counts for the frame of arrival: requested in frame 100 and answered in 103, the
    // effect refuses another Play in 103 and accepts one in 104.
    loaded.playFrame = FrameNow();
    PlaySound(loaded);
  });
}

void WLEffectPlayer::PlaySound(EffectItem& item) {
  auto clip = item.dicAudioClip.find(item.nRandomNum);
  if (clip == item.dicAudioClip.end() || !clip->second || !audioSource) {
    // Nothing started, so the mark is taken back and a Play in the same frame is not refused for
    // it.
    item.isPlaying = false;
    return;
  }
  // isPlaying holds until the frame ends (playFrame), so a second start in the same frame is
  // refused and the next frame's is not.
  audioSource->PlayOneShot(clip->second);
  WLDebug::Log(fmt::format("Sound: effect \"{}\" starts at output frame {}", item.name,
                           WLSound::Device().mixer().playedFrames()));
}

}  // namespace WenloSoft
