/*
 * A queue of timed batches between a producer that pushes and a mixer that drains, with one mutex
 * guarding the queue, the frame count and the clock. Push appends whole batches, MixInto reads
 * them from the front and may leave one half read, and the clock follows the frames consumed.
 * Flush empties the queue and changes the generation under the same lock, so a late push for the
 * old position is refused.
 */
#include "platform/audio/AudioStream.h"

#include <algorithm>

namespace Engine {

void AudioStream::Push(const float* stereo, int frames, double ptsSeconds, uint64_t generation) {
  if (!stereo || frames <= 0) return;
  // Copied before the lock is taken, so the mixer does not wait for the copy.
  Batch batch{std::vector<float>(stereo, stereo + static_cast<size_t>(frames) * 2), ptsSeconds};
  std::lock_guard lock(_mutex);
  if (generation != _generation) return;
  _batches.push_back(std::move(batch));
  _buffered += frames;
  // Nobody is playing the stream (a stalled device, or a null mixer nobody updates): keep the
  // newest few seconds rather than the whole sound track in memory.
  while (_buffered > int64_t{_rate} * kMaxBufferedSeconds && _batches.size() > 1) {
    // Only the unread frames still count in _buffered: a batch of 1000 with 300 read takes off
    // 700. The newest batch stays even if it alone exceeds the limit.
    const Batch& oldest = _batches.front();
    _buffered -= static_cast<int64_t>(oldest.samples.size() / 2 - oldest.read);
    _batches.pop_front();
  }
}

int64_t AudioStream::BufferedFrames() const {
  std::lock_guard lock(_mutex);
  return _buffered;
}

void AudioStream::Flush(uint64_t generation) {
  std::lock_guard lock(_mutex);
  _generation = generation;
  _batches.clear();
  _buffered = 0;
  _hasClock = false;
}

void AudioStream::SetPaused(bool paused) {
  std::lock_guard lock(_mutex);
  _paused = paused;
}

bool AudioStream::paused() const {
  std::lock_guard lock(_mutex);
  return _paused;
}

void AudioStream::SetVolume(float volume) {
  std::lock_guard lock(_mutex);
  _volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioStream::volume() const {
  std::lock_guard lock(_mutex);
  return _volume;
}

bool AudioStream::HasClock() const {
  std::lock_guard lock(_mutex);
  return _hasClock;
}

double AudioStream::ClockSeconds() const {
  std::lock_guard lock(_mutex);
  return _clock;
}

int AudioStream::MixInto(float* out, int frames) {
  std::lock_guard lock(_mutex);
  if (_paused) return 0;
  int done = 0;
  while (done < frames && !_batches.empty()) {
    Batch& batch = _batches.front();
    const size_t total = batch.samples.size() / 2;
    const int take =
        static_cast<int>(std::min<size_t>(total - batch.read, static_cast<size_t>(frames - done)));
    if (out) {
      const float* source = batch.samples.data() + batch.read * 2;
      float* target = out + static_cast<size_t>(done) * 2;
      for (int i = 0; i < take * 2; ++i) target[i] += source[i] * _volume;
    }
    batch.read += static_cast<size_t>(take);
    done += take;
    _buffered -= take;
    // The batch's own stamp plus what was read of it: pts 2.0 with 24000 frames read at 48000 Hz
    // gives 2.5.
    _clock = batch.pts + static_cast<double>(batch.read) / _rate;
    _hasClock = true;
    if (batch.read >= total) _batches.pop_front();
  }
  return done;
}

}  // namespace Engine
