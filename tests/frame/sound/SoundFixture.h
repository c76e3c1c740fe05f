// The sound tests' set-up: a fresh application under the manual clock (1/60 s frames), the
// player tables, an in-memory settings store, fade settings of the test's own, and a clip source
// that answers when the test says so, counting the requests per asset name.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "frame/sound/SoundClipSource.h"
#include "frame/sound/WLBGMPlayer.h"
#include "frame/sound/WLEffectPlayer.h"
#include "frame/sound/WLSound.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemorySettingsStore.h"
#include "player/PlayerFixture.h"

namespace WenloSoft::Testing {

// A clip of `seconds` of a quiet tone (mono, 8 kHz), enough to tell voices apart.
inline Engine::AudioClipPtr ToneClip(const std::string& name, double seconds) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * 8000), 1000);
  return Engine::AudioClip::FromPcm(name, 1, 8000, std::move(samples));
}

class FakeClipSource {
 public:
  // Answers at once (true) or when Answer() is called.
  bool immediate = true;
  std::map<std::string, int> requests;
  std::map<std::string, Engine::AudioClipPtr> clips;  // none: answered with no clip

  FakeClipSource() {
    _previous = SetSoundClipSource([this](const std::string& name, SoundClipCallback done) {
      ++requests[name];
      if (immediate)
        done(Find(name));
      else
        _pending.push_back({name, std::move(done)});
    });
  }
  ~FakeClipSource() { SetSoundClipSource(std::move(_previous)); }

  void Answer() {
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& [name, done] : pending) done(Find(name));
  }
  size_t pendingCount() const { return _pending.size(); }

 private:
  Engine::AudioClipPtr Find(const std::string& name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
  }
  std::vector<std::pair<std::string, SoundClipCallback>> _pending;
  SoundClipSource _previous;
};

// "SoundInfo" of the tests: three tracks and one effect group of three effects.
inline std::string TestSoundInfo() {
  return R"({"arrSoundInfo":[
    {"type":"BGM","path":"Sound/BGM","indexList":["bgm_01","bgm_02","bgm_03"]},
    {"type":"Effect","path":"Sound/Effect","indexList":[
      "{\"Name\":\"tf_collect\",\"Index\":[\"sfx_tf_collect\"]}",
      "{\"Name\":\"tf_error\",\"Index\":[\"sfx_tf_error\"]}",
      "{\"Name\":\"menu_select\",\"Index\":[\"sfx_menu_select\"]}"]}]})";
}

struct SoundTest : ::testing::Test {
  Engine::ScopedApp app;
  FakeClipSource source;

  void SetUp() override {
    EnsurePlayerTables();
    Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
    Engine::Scenes();
    for (const char* name : {"bgm_01", "bgm_02", "bgm_03"}) source.clips[name] = ToneClip(name, 3.0);
    for (const char* name : {"sfx_tf_collect", "sfx_tf_error", "sfx_menu_select"})
      source.clips[name] = ToneClip(name, 1.0);
    GameConfig& config = GameConfig::Instance();
    _fadeIn = config.bgmFadeInTime;
    _fadeOut = config.bgmFadeOutTime;
    _tick = config.bgmFadeTickTime;
  }
  void TearDown() override {
    WLSound::Release();
    Frames(1);
    GameConfig& config = GameConfig::Instance();
    config.bgmFadeInTime = _fadeIn;
    config.bgmFadeOutTime = _fadeOut;
    config.bgmFadeTickTime = _tick;
    Engine::InstallSettings(nullptr);
  }

  void SetFades(float in, float out, float tick) {
    GameConfig& config = GameConfig::Instance();
    config.bgmFadeInTime = in;
    config.bgmFadeOutTime = out;
    config.bgmFadeTickTime = tick;
  }
  // The sound manager with the test's "SoundInfo" parsed.
  WLSound& Parsed() {
    WLSound* sound = WLSound::Instance();
    EXPECT_TRUE(sound->ParseJson(TestSoundInfo()));
    sound->ParseSoundInfo();
    return *sound;
  }
  WLBGMPlayerFadeInOut& Music(WLSound& sound) {
    return static_cast<WLBGMPlayerFadeInOut&>(*sound.bgmPlayer());
  }
  void Frames(int n) { app->RunFrames(n); }
  int Voices() { return WLSound::Device().mixer().ActiveVoiceCount(); }

 private:
  float _fadeIn = 0, _fadeOut = 0, _tick = 0;
};

}  // namespace WenloSoft::Testing
