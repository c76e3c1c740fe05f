// PlaylistPlayer: a small music player over a list of clips (the music menu's soundtrack).
// Contract:
//  - AddClip appends; SetTrack(n) makes position n current and forgets the saved position
//    (while playing, the new track starts from its beginning).
//  - Play resumes at the saved position when paused inside a track, else starts the current
//    track from its beginning; it fades in from the current level to volume. Play while
//    playing changes nothing.
//  - Pause remembers the position (savedPosition, > 0 only while paused inside a track) and
//    fades out; Stop pauses, returns to position 0 and forgets the saved position. StopNow is
//    Stop without the fade-out: silent at once (an owner that goes away, the music menu closing).
//  - isPlaying: a track is sounding by request (false as soon as Pause or Stop is called,
//    although the fade-out is still heard).
//  - At a track's end: with repeat on it starts again; otherwise with autoAdvance the next
//    track starts (none after the last); otherwise playing stops at the current track.
//  - time and length of the current track in seconds; time is the saved position while
//    paused and 0 while stopped. volume 0..1 is the level a fade-in reaches.
// Update(unscaledDeltaSeconds) runs the fades and notices track ends; the owner calls it once
// per frame, after AudioDevice::Update. Main thread only.
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/VolumeFade.h"

namespace Engine {

class PlaylistPlayer {
 public:
  explicit PlaylistPlayer(AudioDevice& device);

  void AddClip(AudioClipPtr clip);
  int clipCount() const { return static_cast<int>(_clips.size()); }
  AudioClipPtr ClipAt(int index) const;

  void SetTrack(int index);
  int track() const { return _track; }
  void Play();
  void Pause();
  void Stop();
  void StopNow();

  bool autoAdvance() const { return _autoAdvance; }
  void SetAutoAdvance(bool autoAdvance) { _autoAdvance = autoAdvance; }
  bool repeat() const { return _repeat; }
  void SetRepeat(bool repeat);

  bool isPlaying() const { return _playing; }
  double savedPosition() const { return _saved; }
  double time() const;
  double length() const;

  float volume() const { return _volume; }
  void SetVolume(float volume);
  // Fade times in seconds (0 = no fade); 0.5 s each by default.
  void SetFadeTimes(double fadeInSeconds, double fadeOutSeconds);
  // The level heard now (the fade's current value).
  float currentVolume() const { return _source.volume(); }

  void Update(double unscaledDeltaSeconds);

 private:
  enum class AfterFade { Nothing, Pause, Stop };

  void StartTrack(double fromSeconds);
  void FadeTo(float target, double seconds, AfterFade after);

  AudioSource _source;
  std::vector<AudioClipPtr> _clips;
  VolumeFade _fade;
  AfterFade _afterFade = AfterFade::Nothing;
  int _track = 0;
  bool _playing = false;
  bool _autoAdvance = true;
  bool _repeat = false;
  double _saved = 0.0;
  float _volume = 1.0f;
  double _fadeIn = 0.5;
  double _fadeOut = 0.5;
};

}  // namespace Engine
