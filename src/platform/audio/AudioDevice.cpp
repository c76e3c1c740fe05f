/*
 * Opens the given backend on the mixer, or the null one when it is missing or fails to open, then
 * forwards Update and the closing to whichever was kept.
 */
#include "platform/audio/AudioDevice.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Engine {

namespace {
AudioDevice* g_current = nullptr;
}

AudioDevice* CurrentAudioDevice() { return g_current; }
void SetCurrentAudioDevice(AudioDevice* device) { g_current = device; }

AudioDevice::AudioDevice(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
  if (!_backend) _backend = CreateNullAudioBackend();
  if (!_backend->Open(_mixer)) {
    Log::Warning(fmt::format("Sound backend {} is not available; playing without sound", _backend->name()));
    _backend = CreateNullAudioBackend();
    _backend->Open(_mixer);
  }
}

AudioDevice::~AudioDevice() {
  // Closes while _mixer, which Open was given, is still alive.
  _backend->Close();
}

void AudioDevice::Update(double unscaledDeltaSeconds) {
  _backend->Update(unscaledDeltaSeconds);
}

}  // namespace Engine
