// The SDL_mixer backend: the device pulls the mixer's sound through the music hook.
//
// Why a hook and not one Mix_Chunk per sound: SDL_mixer's channels cannot report where a
// chunk is, cannot start a chunk in its middle and loop from its start afterwards, and step
// volumes in 1/128ths. Rendering our own voices in the hook keeps sample-exact positions,
// seeking, any number of voices and the very state machine the null mixer uses.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

class SdlMixerAudioBackend final : public AudioBackend {
 public:
  ~SdlMixerAudioBackend() override { Close(); }

  const char* name() const override { return "SDL_mixer"; }

  bool Open(AudioMixer& mixer) override {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Error(fmt::format("Sound device could not be opened: {}", SDL_GetError()));
      return false;
    }
    // Float stereo at 48 kHz, whatever the device takes: SDL converts behind the hook.
    if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, kChunkFrames, nullptr, 0) != 0) {
      Log::Error(fmt::format("Sound device could not be opened: {}", Mix_GetError()));
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    _mixer = &mixer;
    _mixer->SetOutputRate(kRate);
    Mix_HookMusic(&SdlMixerAudioBackend::Fill, _mixer);
    _open = true;
    // Which driver plays, and at what rate: the line a sound capture (the disk driver) is timed by.
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(fmt::format("Sound device opened: {} driver, {} Hz, {} channels", driver ? driver : "unknown", rate,
                          channels));
    return true;
  }

  void Close() override {
    if (!_open) return;
    Mix_HookMusic(nullptr, nullptr);  // waits for a running callback (SDL locks the device)
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
    _mixer = nullptr;
  }

  bool devicePaced() const override { return true; }
  void Update(double) override {}

 private:
  static void Fill(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
  }

  static constexpr int kRate = 48000;
  static constexpr int kChunkFrames = 1024;
  AudioMixer* _mixer = nullptr;
  bool _open = false;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlMixerAudioBackend() {
  return std::make_unique<SdlMixerAudioBackend>();
}

}  // namespace Engine
