// AudioDevice: the process's one sound output: the mixer and the backend that plays it.
// The application makes it with the SDL_mixer backend in a window and the null mixer in
// headless runs and tests, and calls Update(unscaledDeltaSeconds) once per frame (the null
// mixer's clock; a no-op for a device). A backend that cannot open logs the reason and the
// device falls back to the null mixer, so the game goes on silent but with the same timing.
// Sources, playlist players and videos keep a reference: the device must outlive them.
// The host installs the device it opened with SetCurrentAudioDevice, so the game's sound
// manager reaches it without knowing the backends; none is installed in most tests.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace Engine {

class AudioDevice {
 public:
  explicit AudioDevice(std::unique_ptr<AudioBackend> backend);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  const char* backendName() const { return _backend->name(); }
  bool devicePaced() const { return _backend->devicePaced(); }
  AudioMixer& mixer() { return _mixer; }

  void Update(double unscaledDeltaSeconds);

  // A pushed stream (a video's sound), mixed while the caller holds it.
  std::shared_ptr<AudioStream> OpenStream() { return _mixer.OpenStream(); }
  // A fresh voice group for a source.
  uint32_t NewGroup() { return _nextGroup++; }

 private:
  AudioMixer _mixer;
  std::unique_ptr<AudioBackend> _backend;
  uint32_t _nextGroup = 1;
};

// The device the game plays on, or none. Main thread only; the installer keeps it alive until
// it installs none again.
AudioDevice* CurrentAudioDevice();
void SetCurrentAudioDevice(AudioDevice* device);

}  // namespace Engine
