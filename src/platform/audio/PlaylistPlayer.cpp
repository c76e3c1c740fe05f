/*
 * Plays a list of clips through one AudioSource, with a fade around each start and pause. _playing
 * holds what was asked for, while the source may still sound through a fade-out; _afterFade names
 * what happens to the source once that fade ends. Play, Pause and Stop start the fades, and Update
 * moves them on, carries out the pending step and then looks for a track that has ended.
 */
#include "platform/audio/PlaylistPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace Engine {

PlaylistPlayer::PlaylistPlayer(AudioDevice& device) : _source(device) {
  // A source starts at full volume; silence here lets the first fade-in rise from 0.
  _source.SetVolume(0.0f);
}

void PlaylistPlayer::AddClip(AudioClipPtr clip) {
  _clips.push_back(std::move(clip));
}

AudioClipPtr PlaylistPlayer::ClipAt(int index) const {
  if (index < 0 || index >= clipCount()) return nullptr;
  return _clips[static_cast<size_t>(index)];
}

void PlaylistPlayer::SetTrack(int index) {
  if (index < 0 || index >= clipCount()) {
    Log::Warning(fmt::format("Playlist has no track {} (it holds {})", index, clipCount()));
    return;
  }
  _track = index;
  _saved = 0.0;
  if (_playing) StartTrack(0.0);
}

void PlaylistPlayer::StartTrack(double fromSeconds) {
  // SetClip does nothing when the clip is unchanged, so a restart of the same track relies on the
  // Stop that follows.
  _source.SetClip(ClipAt(_track));
  _source.Stop();  // so SetTime below sets where Play starts
  _source.SetLoop(_repeat);
  _source.SetTime(fromSeconds);
  _source.Play();
  FadeTo(_volume, _fadeIn, AfterFade::Nothing);
}

void PlaylistPlayer::Play() {
  if (_clips.empty() || _playing) return;
  const bool resume = _saved > 0.0 && _source.clip() == ClipAt(_track) && _source.isPaused();
  if (resume) {
    // The fade-out after Pause moved the clip on; go back to where the player paused.
    _source.SetTime(_saved);
    _source.UnPause();
    FadeTo(_volume, _fadeIn, AfterFade::Nothing);
  } else if (_saved > 0.0 && _source.clip() == ClipAt(_track) && _source.isPlaying()) {
    _source.SetTime(_saved);  // still fading out: turn back up from here
    // Replaces the pending Pause, which would otherwise silence the track when the old fade ended.
    FadeTo(_volume, _fadeIn, AfterFade::Nothing);
  } else {
    // Also reached with a saved position when the clip ran out during the fade-out; it then starts
    // again from that position.
    StartTrack(_saved);
  }
  _saved = 0.0;
  _playing = true;
}

void PlaylistPlayer::Pause() {
  if (!_playing) return;
  _playing = false;
  const double now = _source.time();
  _saved = now > 0.0 ? now : 0.0;
  FadeTo(0.0f, _fadeOut, AfterFade::Pause);
}

void PlaylistPlayer::Stop() {
  Pause();
  _playing = false;
  _track = 0;
  _saved = 0.0;
  // Pause may have just begun a fade-out, or one may still be running: it starts afresh from the
  // present level and now ends in Stop. With no fade running, as when the track was already
  // paused, 0 seconds stops the source at once.
  if (_source.isPlaying() || _source.isPaused())
    FadeTo(0.0f, _fade.running() ? _fadeOut : 0.0, AfterFade::Stop);
}

void PlaylistPlayer::StopNow() {
  Stop();
  _fade.Cancel();
  _afterFade = AfterFade::Nothing;
  _source.SetVolume(0.0f);
  _source.Stop();
}

void PlaylistPlayer::SetRepeat(bool repeat) {
  _repeat = repeat;
  _source.SetLoop(repeat);
}

double PlaylistPlayer::time() const {
  if (_playing) return _source.time();
  return _saved;
}

double PlaylistPlayer::length() const {
  const AudioClipPtr clip = ClipAt(_track);
  return clip ? clip->length() : 0.0;
}

void PlaylistPlayer::SetVolume(float volume) {
  _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (!_playing) return;
  if (_fade.running())
    _fade.Retarget(_volume);
  else
    _source.SetVolume(_volume);
}

void PlaylistPlayer::SetFadeTimes(double fadeInSeconds, double fadeOutSeconds) {
  _fadeIn = std::isfinite(fadeInSeconds) ? std::max(fadeInSeconds, 0.0) : 0.0;
  _fadeOut = std::isfinite(fadeOutSeconds) ? std::max(fadeOutSeconds, 0.0) : 0.0;
}

void PlaylistPlayer::FadeTo(float target, double seconds, AfterFade after) {
  _afterFade = after;
  // Starting from the level heard now avoids a jump when one fade interrupts another.
  _fade.Start(_source.volume(), target, seconds);
  _source.SetVolume(_fade.value());
  if (!_fade.running()) Update(0.0);  // no fade: finish now
}

void PlaylistPlayer::Update(double unscaledDeltaSeconds) {
  if (_fade.running() || _afterFade != AfterFade::Nothing) {
    _source.SetVolume(_fade.Update(unscaledDeltaSeconds));
    if (!_fade.running()) {
      if (_afterFade == AfterFade::Pause) _source.Pause();
      if (_afterFade == AfterFade::Stop) _source.Stop();
      _afterFade = AfterFade::Nothing;
    }
  }
  // A track that ended by itself (not looping).
  if (_playing && !_source.isPlaying() && !_source.isPaused()) {
    // With three clips, track 1 moves on to 2, but at 2 the test 3 < 3 fails and playing stops
    // there. A missing clip never sounds, so it is passed over in the same way.
    if (_autoAdvance && _track + 1 < clipCount()) {
      ++_track;
      StartTrack(0.0);
    } else {
      _playing = false;
      _saved = 0.0;
    }
  }
}

}  // namespace Engine
