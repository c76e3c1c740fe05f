/*
 * Drives one group of voices in the shared mixer: the main clip's voice is remembered by id, while
 * one-shots are reachable only through the group. Volume, mute and pause therefore go to the whole
 * group, and loop and seek to the main voice alone. The position lives in the mixer while that
 * voice is active, otherwise in the start time the next Play uses up.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"

namespace Engine {

AudioSource::AudioSource(AudioDevice& device) : _mixer(device.mixer()), _group(device.NewGroup()) {}

AudioSource::~AudioSource() {
  _mixer.StopGroup(_group);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == _clip) return;
  if (_voice) _mixer.Stop(_voice);
  _voice = 0;
  _paused = false;
  _startSeconds = 0.0;
  _clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (_voice) _mixer.SetLoop(_voice, loop);
}

void AudioSource::SetVolume(float volume) {
  _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  _mixer.SetGroupGain(_group, Gain());
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  _mixer.SetGroupGain(_group, Gain());
}

void AudioSource::Play() {
  if (_voice) _mixer.Stop(_voice);
  _paused = false;
  // Start answers 0 for a missing clip, which the other methods read as no voice.
  _voice = _mixer.Start(_clip, _startSeconds, _loop, _group, Gain());
  _startSeconds = 0.0;
  // Play also resumes one-shots held by a Pause.
  _mixer.SetGroupPaused(_group, false);
}

void AudioSource::Stop() {
  _mixer.StopGroup(_group);
  _voice = 0;
  _paused = false;
  _startSeconds = 0.0;
}

void AudioSource::Pause() {
  _mixer.SetGroupPaused(_group, true);
  // Set only for an active main voice, so pausing one-shots alone never makes isPaused true.
  if (_voice && _mixer.Query(_voice).active) _paused = true;
}

void AudioSource::UnPause() {
  _mixer.SetGroupPaused(_group, false);
  _paused = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  _mixer.Start(clip, 0.0, false, _group, Gain(), scale);
}

bool AudioSource::isPlaying() const {
  if (!_voice) return false;
  const VoiceState state = _mixer.Query(_voice);
  return state.active && !state.paused;
}

bool AudioSource::isPaused() const {
  return _paused && _voice && _mixer.Query(_voice).active;
}

double AudioSource::time() const {
  if (!_voice) return _startSeconds;
  const VoiceState state = _mixer.Query(_voice);
  return state.active ? state.seconds : 0.0;
}

void AudioSource::SetTime(double seconds) {
  const double clamped = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, length());
  if (_voice && _mixer.Query(_voice).active) {
    _mixer.Seek(_voice, clamped);
  } else {
    // Forgetting an ended voice makes time() answer the new start time; with the old id it would
    // answer 0.
    _voice = 0;
    _startSeconds = clamped;
  }
}

}  // namespace Engine
