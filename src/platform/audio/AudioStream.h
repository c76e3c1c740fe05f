// AudioStream: sound pushed while it plays, for the audio of a video. A producer thread (the
// video decoder) pushes interleaved stereo float frames at the mixer's output rate, each batch
// stamped with its presentation time; the mixer consumes them as it plays (the device callback
// with SDL_mixer, Update with the null mixer). The consumer side answers the clock: the time of
// the next frame to be heard, which paces the video's pictures when a device plays the sound.
// Thread-safe. Made by AudioDevice::OpenStream; used by VideoPlayer.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace Engine {

class AudioStream {
 public:
  explicit AudioStream(int rate) : _rate(rate) {}

  int rate() const { return _rate; }

  // Producer: appends frames (2 floats each) whose first one is heard at ptsSeconds. Frames of
  // a generation other than the one the last Flush named are dropped: a producer that was
  // still decoding the old position when a seek flushed the stream cannot slip them in.
  void Push(const float* stereo, int frames, double ptsSeconds, uint64_t generation = 0);
  // Frames waiting to be played.
  int64_t BufferedFrames() const;
  // Drops everything waiting (a seek) and accepts only pushes of generation from now on; the
  // clock restarts with the next frames played.
  void Flush(uint64_t generation = 0);

  void SetPaused(bool paused);
  bool paused() const;
  void SetVolume(float volume);
  float volume() const;

  // Time of the next frame to be heard; valid once something was pushed and played.
  bool HasClock() const;
  double ClockSeconds() const;

  // Consumer (the mixer): adds up to frames of sound, scaled by the volume, into out (stereo,
  // may be null to advance silently). Answers how many frames came from the buffer; paused
  // streams give none. Short reads leave the rest silent.
  int MixInto(float* out, int frames);

 private:
  struct Batch {
    std::vector<float> samples;
    double pts;
    size_t read = 0;  // frames already consumed
  };

  static constexpr int kMaxBufferedSeconds = 4;

  const int _rate;
  mutable std::mutex _mutex;
  std::deque<Batch> _batches;
  int64_t _buffered = 0;
  bool _paused = false;
  float _volume = 1.0f;
  bool _hasClock = false;
  uint64_t _generation = 0;
  double _clock = 0.0;
};

}  // namespace Engine
