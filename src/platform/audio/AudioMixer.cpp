/*
 * Keeps the playing voices and open streams under one mutex and moves them on by one of two paths:
 * Render mixes them into a stereo float buffer, while Advance only lets time pass. Both wrap or
 * end a voice through Step, mark an ended one with a null clip and drop it in Reap before the lock
 * is released, so the other methods never meet a null clip. Find, Step, MixVoice and Reap take no
 * lock themselves: their callers hold it.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AudioMixer::AudioMixer(int outputRate) : _outputRate(std::max(outputRate, 1)) {}

void AudioMixer::SetOutputRate(int rate) {
  std::lock_guard lock(_mutex);
  _outputRate = std::max(rate, 1);
}

int AudioMixer::outputRate() const {
  std::lock_guard lock(_mutex);
  return _outputRate;
}

VoiceId AudioMixer::Start(const AudioClipPtr& clip, double startSeconds, bool loop, uint32_t group,
                          float groupGain, float scale) {
  if (!clip || clip->frameCount() == 0) return 0;
  std::lock_guard lock(_mutex);
  const double frames = static_cast<double>(clip->frameCount());
  double position = std::isfinite(startSeconds) ? startSeconds * clip->frequency() : 0.0;
  // A start past the end is clamped: in a 2 s clip at 44100 Hz (88200 frames), 3 s gives 132300,
  // held to 88200. A looping voice then begins at 0 and a plain one is not started.
  position = std::clamp(position, 0.0, frames);
  if (position >= frames && !loop) return 0;  // started at its end: nothing to hear
  if (position >= frames) position = 0.0;
  const VoiceId id = _nextId++;
  // 0 is the answer for no voice, so the counter steps over it when it wraps.
  if (_nextId == 0) _nextId = 1;
  _voices.push_back(Voice{id, group, clip, position, loop, false, scale, groupGain * scale});
  return id;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
  for (auto& v : _voices)
    if (v.id == voice) return &v;
  return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
  for (const auto& v : _voices)
    if (v.id == voice) return &v;
  return nullptr;
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(_mutex);
  std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopGroup(uint32_t group) {
  std::lock_guard lock(_mutex);
  std::erase_if(_voices, [group](const Voice& v) { return v.group == group; });
}

void AudioMixer::SetPaused(VoiceId voice, bool paused) {
  std::lock_guard lock(_mutex);
  if (Voice* v = Find(voice)) v->paused = paused;
}

void AudioMixer::SetGroupPaused(uint32_t group, bool paused) {
  std::lock_guard lock(_mutex);
  for (auto& v : _voices)
    if (v.group == group) v.paused = paused;
}

void AudioMixer::SetGroupGain(uint32_t group, float groupGain) {
  std::lock_guard lock(_mutex);
  // The scale is kept beside the gain so that a new group gain does not lose it: with scale 0.5, a
  // group gain of 0.8 gives 0.4.
  for (auto& v : _voices)
    if (v.group == group) v.gain = groupGain * v.scale;
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(_mutex);
  if (Voice* v = Find(voice)) v->loop = loop;
}

void AudioMixer::Seek(VoiceId voice, double seconds) {
  std::lock_guard lock(_mutex);
  Voice* v = Find(voice);
  if (!v) return;
  const double frames = static_cast<double>(v->clip->frameCount());
  const double position = std::isfinite(seconds) ? seconds * v->clip->frequency() : 0.0;
  // A seek to the very end of a clip lands on its last frame, so the voice is still heard.
  v->position = std::clamp(position, 0.0, std::max(frames - 1.0, 0.0));
}

VoiceState AudioMixer::Query(VoiceId voice) const {
  std::lock_guard lock(_mutex);
  const Voice* v = Find(voice);
  // A voice that has ended is already erased, so its id answers like one never issued.
  if (!v) return {};
  return VoiceState{true, v->paused, v->position / v->clip->frequency()};
}

int AudioMixer::ActiveVoiceCount() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(_voices.size());
}

std::shared_ptr<AudioStream> AudioMixer::OpenStream() {
  std::lock_guard lock(_mutex);
  // The stream takes the rate of this moment. The list keeps only a weak reference, so Reap drops
  // it once its holders let go.
  auto stream = std::make_shared<AudioStream>(_outputRate);
  _streams.push_back(stream);
  return stream;
}

bool AudioMixer::Step(Voice& voice, double clipFrames) {
  // Time summed from many frame steps (1/60 s each) lands a hair short of whole values; a
  // millionth of a sample of slack makes a 1 s clip end on the frame where 1 s has passed.
  constexpr double kSlack = 1e-6;
  const double frames = static_cast<double>(voice.clip->frameCount());
  voice.position += clipFrames;
  if (voice.position + kSlack < frames) return true;
  if (!voice.loop) return false;
  // The overshoot is carried into the next round: at 95 of 100 frames, a step of 12 gives 107,
  // which wraps to 7.
  voice.position = std::fmod(voice.position + kSlack, frames);
  // A position that wrapped only thanks to the slack would otherwise end just below 0.
  voice.position = std::max(voice.position - kSlack, 0.0);
  return true;
}

void AudioMixer::Reap() {
  std::erase_if(_voices, [](const Voice& v) { return v.clip == nullptr; });
  std::erase_if(_streams, [](const std::weak_ptr<AudioStream>& s) { return s.expired(); });
}

int64_t AudioMixer::playedFrames() const {
  std::lock_guard lock(_mutex);
  return static_cast<int64_t>(_playedFrames);
}

void AudioMixer::Advance(double outputFrames) {
  // Written this way round so that a NaN is refused too.
  if (!(outputFrames > 0.0)) return;
  std::lock_guard lock(_mutex);
  _playedFrames += outputFrames;
  for (auto& v : _voices) {
    if (v.paused) continue;
    // Output frames become clip frames: 800 at 48000 Hz are 735 of a 44100 Hz clip.
    if (!Step(v, outputFrames * v.clip->frequency() / _outputRate)) v.clip = nullptr;
  }
  _streamCarry += outputFrames;
  // Streams take whole frames, so the fraction waits for the next call: 800.5 twice gives 800,
  // then 801.
  const auto whole = static_cast<int>(std::floor(_streamCarry));
  _streamCarry -= whole;
  for (auto& weak : _streams)
    if (auto stream = weak.lock()) stream->MixInto(nullptr, whole);
  Reap();
}

void AudioMixer::MixVoice(Voice& voice, float* out, int frames) {
  const AudioClip& clip = *voice.clip;
  const int16_t* samples = clip.samples().data();
  const int64_t count = clip.frameCount();
  const bool stereo = clip.channels() == 2;
  const double step = static_cast<double>(clip.frequency()) / _outputRate;
  constexpr float kScale = 1.0f / 32768.0f;
  const float gain = voice.gain * kScale;
  int done = 0;
  while (done < frames) {
    // Render the run up to the clip's end, then let Step wrap or end the voice, so the loop
    // and end rules are the ones Advance uses.
    const double left = static_cast<double>(count) - voice.position;
    // With 100 clip frames left and a step of 0.5 the run is 200 output frames, cut to what the
    // buffer still needs; at least 1 keeps the loop moving.
    int run = static_cast<int>(std::ceil(left / step));
    run = std::clamp(run, 1, frames - done);
    double position = voice.position;
    float* target = out + static_cast<size_t>(done) * 2;
    for (int i = 0; i < run; ++i, position += step) {
      const auto index = static_cast<int64_t>(position);
      if (index >= count) break;
      // The last frame blends towards the first one in a loop and towards itself otherwise, so no
      // read goes past the samples.
      const int64_t nextIndex = index + 1 < count ? index + 1 : (voice.loop ? 0 : index);
      const auto t = static_cast<float>(position - static_cast<double>(index));
      float left0, right0, left1, right1;
      if (stereo) {
        left0 = samples[index * 2];
        right0 = samples[index * 2 + 1];
        left1 = samples[nextIndex * 2];
        right1 = samples[nextIndex * 2 + 1];
      } else {
        left0 = right0 = samples[index];
        left1 = right1 = samples[nextIndex];
      }
      target[i * 2] += (left0 + (left1 - left0) * t) * gain;
      target[i * 2 + 1] += (right0 + (right1 - right0) * t) * gain;
    }
    done += run;
    if (!Step(voice, run * step)) {
      voice.clip = nullptr;
      return;
    }
  }
}

void AudioMixer::Render(float* out, int frames) {
  if (!out || frames <= 0) return;
  // MixVoice adds to the buffer, so it must start silent.
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  std::lock_guard lock(_mutex);
  _playedFrames += frames;
  for (auto& v : _voices)
    if (!v.paused) MixVoice(v, out, frames);
  for (auto& weak : _streams)
    if (auto stream = weak.lock()) stream->MixInto(out, frames);
  Reap();
}

}  // namespace Engine
