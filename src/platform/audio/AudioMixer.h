// AudioMixer: the one state machine of every sound that plays, shared by both backends. It
// keeps the voices (a clip playing from a position, looping or not, with a gain, paused or
// not) and the pushed streams, moves their positions on, wraps loops and ends the others.
// A backend only decides when time passes and where the samples go: the SDL_mixer backend
// calls Render from the device callback, the null mixer calls Advance from Update. Positions
// are counted in the clip's own frames, so both backends agree to the sample.
// Thread-safe: the main thread starts and changes voices while the device thread renders.
// Owned by AudioDevice; AudioSource reaches it through the device.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioStream.h"

namespace Engine {

using VoiceId = uint32_t;

struct VoiceState {
  bool active = false;  // started and not yet at its end nor stopped
  bool paused = false;
  double seconds = 0.0;  // position in the clip
};

class AudioMixer {
 public:
  explicit AudioMixer(int outputRate = 48000);

  void SetOutputRate(int rate);
  int outputRate() const;

  // Starts clip at startSeconds (clamped into the clip). group ties voices to their source,
  // scale is the voice's own factor (a one-shot's volume scale); the heard gain is
  // groupGain * scale. Answers 0 (no voice) for a missing clip.
  VoiceId Start(const AudioClipPtr& clip, double startSeconds, bool loop, uint32_t group, float groupGain,
                float scale = 1.0f);
  void Stop(VoiceId voice);
  void StopGroup(uint32_t group);
  void SetPaused(VoiceId voice, bool paused);
  void SetGroupPaused(uint32_t group, bool paused);
  void SetGroupGain(uint32_t group, float groupGain);
  void SetLoop(VoiceId voice, bool loop);
  void Seek(VoiceId voice, double seconds);
  VoiceState Query(VoiceId voice) const;
  int ActiveVoiceCount() const;

  // Streams stay mixed while the caller holds them.
  std::shared_ptr<AudioStream> OpenStream();

  // Moves every unpaused voice and stream on by outputFrames (may be fractional) without
  // producing sound: the null mixer's clock.
  void Advance(double outputFrames);
  // Mixes frames of stereo float into out (overwritten), moving positions as Advance does.
  void Render(float* out, int frames);
  // Output frames produced (rendered or advanced) so far: where a sound started now is heard in
  // the device's stream (a capture of the disk driver is indexed by it).
  int64_t playedFrames() const;

 private:
  struct Voice {
    VoiceId id;
    uint32_t group;
    AudioClipPtr clip;
    double position;  // clip frames
    bool loop;
    bool paused;
    float scale;
    float gain;
  };

  // Moves a voice by clipFrames; wraps a loop, answers false when a one-shot voice ends.
  static bool Step(Voice& voice, double clipFrames);
  void MixVoice(Voice& voice, float* out, int frames);
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  void Reap();

  mutable std::mutex _mutex;
  int _outputRate;
  VoiceId _nextId = 1;
  std::vector<Voice> _voices;
  std::vector<std::weak_ptr<AudioStream>> _streams;
  double _streamCarry = 0.0;  // fractional frames not yet taken from streams by Advance
  double _playedFrames = 0.0;
};

}  // namespace Engine
