// AudioSource: one playing place for sound, as screen objects and the sound manager use it.
// Contract:
//  - clip, loop, volume (0..1, clamped), mute (silent but still moving on), time and length in
//    seconds of the clip.
//  - Play starts the clip from the time set while stopped (else 0), restarting it if it plays.
//    A missing clip plays nothing: isPlaying stays false.
//  - Stop ends the clip and every one-shot, and returns time to 0. Pause keeps the position;
//    UnPause goes on from it. isPlaying is true only while the clip sounds (not while paused).
//  - PlayOneShot(clip, volumeScale) plays a clip once, mixed over whatever plays, without
//    touching the main clip; one-shots follow the source's volume, mute, Pause and Stop.
//  - A clip that is not looping stops by itself at its end (isPlaying false, time 0); a
//    looping clip wraps to its start.
//  - Setting time seeks the playing clip (clamped into it), or sets where Play will start.
// Main thread only. The device must outlive the source.
#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace Engine {

class AudioDevice;

class AudioSource {
 public:
  explicit AudioSource(AudioDevice& device);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const AudioClipPtr& clip() const { return _clip; }
  // Changing the clip stops the one that plays.
  void SetClip(AudioClipPtr clip);
  bool loop() const { return _loop; }
  void SetLoop(bool loop);
  float volume() const { return _volume; }
  void SetVolume(float volume);
  bool mute() const { return _mute; }
  void SetMute(bool mute);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

  bool isPlaying() const;
  bool isPaused() const;
  double time() const;
  void SetTime(double seconds);
  double length() const { return _clip ? _clip->length() : 0.0; }

 private:
  float Gain() const { return _mute ? 0.0f : _volume; }

  AudioMixer& _mixer;
  uint32_t _group;
  AudioClipPtr _clip;
  VoiceId _voice = 0;
  bool _loop = false;
  bool _mute = false;
  bool _paused = false;
  float _volume = 1.0f;
  double _startSeconds = 0.0;
};

}  // namespace Engine
