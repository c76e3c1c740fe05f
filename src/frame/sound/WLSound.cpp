/*
 * Creates the sound players, fills them from the loaded configuration and runs the sound step of
 * the boot. StartAtBoot loads "SoundInfo"; its completion parses the entries into players, then
 * applies the option volumes and starts the first track, and last calls the waiting callbacks. The
 * boot flags and the waiting list are static, while the players belong to the current instance.
 */
#include "frame/sound/WLSound.h"

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "frame/WLDebug.h"
#include "frame/sound/WLBGMPlayer.h"
#include "frame/sound/WLEffectPlayer.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "player/MyInfo.h"

namespace WenloSoft {

namespace {
// The null mixer used when the host installed no device; it moves on with the frames.
std::unique_ptr<Engine::AudioDevice>& OwnDevice() {
  static std::unique_ptr<Engine::AudioDevice> device;
  return device;
}

template <class T>
T* AddPlayer(Engine::GameObject* object) {
  return object->AddComponent<T>();
}
}  // namespace

Engine::AudioDevice& WLSound::Device() {
  // Asked at every call, so a host device installed later is preferred from then on over the null
  // one.
  if (Engine::AudioDevice* installed = Engine::CurrentAudioDevice()) return *installed;
  auto& own = OwnDevice();
  if (!own) own = std::make_unique<Engine::AudioDevice>(Engine::CreateNullAudioBackend());
  return *own;
}

void WLSound::WenloAwake() {
  Config<WLSound>::WenloAwake();
  Engine::GameObject::DontDestroyOnLoad(gameObject());
  // The flag is static and would otherwise carry a mute over from an earlier instance.
  WLEffectPlayer::effectMute = false;
  _dummy = AddPlayer<WLSoundPlayerBase>(gameObject());
  // The output is created here only if adding the component has not done it already; a second
  // CreateOutput would replace the source.
  if (!_dummy->audioSource) _dummy->CreateOutput(false, 1.0f);
  _bgm = AddPlayer<WLBGMPlayerFadeInOut>(gameObject());
  if (!_bgm->audioSource) _bgm->CreateOutput(true, 0.0f);
  _dicEffect.clear();
}

// Clearing the static flags lets StartAtBoot run its load again; callbacks still waiting are
// dropped without being called.
void WLSound::Term() {
  _dummy = nullptr;
  _bgm = nullptr;
  _effect = nullptr;
  _dicEffect.clear();
  _bReady = false;
  _bStarting = false;
  _onReady.clear();
}

// The placeholder exists from WenloAwake until Term, so call this and effect() only in between.
WLSoundPlayerBase& WLSound::bgm() {
  if (_bgm) return *_bgm;
  return *_dummy;
}

WLSoundPlayerBase& WLSound::effect() {
  if (_effect) return *_effect;
  return *_dummy;
}

void WLSound::Update() {
  // Only the sound manager's own null mixer needs the frames' time; a host's device is moved by
  // the host.
  if (!Engine::CurrentAudioDevice() && OwnDevice())
    OwnDevice()->Update(Engine::App().GetTime().unscaledDeltaTime());
}

void WLSound::ParseSoundInfo() {
  for (const SoundConfig& config : arrSoundInfo) {
    if (config.type == "BGM") {
      if (_bgm) _bgm->SetData(config);
      continue;
    }
    WLEffectPlayer* player = AddPlayer<WLEffectPlayer>(gameObject());
    if (!player->audioSource) player->CreateOutput(false, 1.0f);
    player->SetData(config);
    _dicEffect.emplace(config.type, player);
    // The first group in arrSoundInfo order becomes the default, not the first by name as
    // _dicEffect would sort them.
    if (!_effect) _effect = player;
  }
  size_t effects = 0;
  for (const auto& [type, player] : _dicEffect) effects += player->dicEffectItem.size();
  WLDebug::Log(fmt::format("Sound: {} music tracks, {} effects in {} groups",
                           _bgm ? _bgm->dicBGMItem.size() : 0, effects, _dicEffect.size()));
}

// Must follow ParseSoundInfo: before it, effect() is still the placeholder and would take the
// volume in place of the real player.
void WLSound::ApplyOptionsAndStartTrack() {
  const OptionProperties& option = MyInfo::Instance().option();
  // Set before Play, as the music player's volume is also the level its fade-in climbs to.
  bgm().Setvolume(option.bgmVolume);
  effect().Setvolume(option.effectVolume);
  const int32_t id = option.StartTrackId(Engine::App().GetRandom());
  if (id == 0) return;  // no music rows (logged)
  const WLData_musicRow* row = WLDataManager::Instance().GetmusicRow(id);
  if (!row) {
    WLDebug::LogWarning(fmt::format("Sound: no music row {} to start with", id));
    return;
  }
  WLDebug::Log(fmt::format("Sound: the start track is music row {} (\"{}\")", id, row->music));
  bgm().Play(row->music);
}

void WLSound::StartAtBoot(std::function<void()> onReady) {
  if (_bReady) {
    if (onReady) onReady();
    return;
  }
  // Queued before the _bStarting check, so a caller arriving during the load is answered by that
  // same load.
  if (onReady) _onReady.push_back(std::move(onReady));
  if (_bStarting) return;
  _bStarting = true;
  WLSound* sound = Instance();
  // Set before Load, so the completion is in place however soon loading ends.
  sound->delegateLoadComplete = [] {
    WLSound* loaded = InstanceIfAny();
    if (!loaded) return;
    // Removed first, so a further load does not parse again and add the effect players a second
    // time.
    loaded->delegateLoadComplete = {};
    loaded->ParseSoundInfo();
    loaded->ApplyOptionsAndStartTrack();
    _bReady = true;
    _bStarting = false;
    // Taken out of the shared list before the calls: a callback may call StartAtBoot itself, which
    // now finds _bReady set and answers at once.
    auto waiting = std::move(_onReady);
    _onReady.clear();
    for (auto& call : waiting) call();
  };
  sound->Load(SOUND_INFO);
}

}  // namespace WenloSoft
