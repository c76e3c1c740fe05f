// AudioBackend: where the mixer's sound goes and what moves its clock. Two backends:
//  - SDL_mixer: opens the sound device (48 kHz stereo float, converted by SDL when the device
//    differs) and renders the mixer from the device callback through Mix_HookMusic; positions
//    are the frames the device really consumed. Needs SDL_AUDIODRIVER=dummy in CI.
//  - null: no device; Update(dt) moves every position on by dt, so headless runs and tests see
//    the same playing states, positions, loops and ends as a real device would give.
// The state machine (voices, loops, ends, streams) lives in AudioMixer for both.
#pragma once

#include <memory>

namespace Engine {

class AudioMixer;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Starts feeding from the mixer and sets the mixer's output rate. Answers false and logs the
  // reason when no output can be had.
  virtual bool Open(AudioMixer& mixer) = 0;
  virtual void Close() = 0;
  // True when a device's own clock moves positions; false when Update does.
  virtual bool devicePaced() const = 0;
  virtual void Update(double unscaledDeltaSeconds) = 0;
};

std::unique_ptr<AudioBackend> CreateNullAudioBackend();
std::unique_ptr<AudioBackend> CreateSdlMixerAudioBackend();

}  // namespace Engine
