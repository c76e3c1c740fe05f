// VideoPlayer: plays one video file (H.264/AAC MP4 and whatever else FFmpeg reads) into an
// RGBA picture, with its sound through the audio device.
// Contract:
//  - Prepare(path) opens and probes the file on a worker thread and returns at once; poll
//    isPrepared once per frame. Once prepared the first picture is there, and
//    onPrepareCompleted has fired. A missing or corrupt file logs the file and the reason,
//    fires onError, and never becomes prepared; the caller goes on.
//  - Play, Pause; Stop ends playback and frees the file (Prepare again to play it again).
//    Play while preparing plays once prepared; Play after the end starts again from the
//    beginning. Seeks before the video is prepared are ignored.
//  - SetTime(seconds) / SetFrame(n) seek (clamped into the video); onSeekCompleted fires when
//    the picture of the new position is there. A seek asked while another runs replaces it
//    (one event, for the last). Playing goes on after a seek if it was playing.
//  - time: the time of the picture shown (the asked time while a seek runs); clockTime: the
//    playback clock that paces the pictures; length (s), frame (index of the picture shown),
//    frameCount, frameRate, width, height.
//  - At the end of the file (the clock past the last picture) playing stops on the last
//    picture and onEndReached fires, once per pass.
//  - SetAudioVolume(0, v): the video's sound (track 0; the only track played).
//  - picture(): RGBA8 with a serial that changes only when the picture does.
// Timing: the owner calls Update(unscaledDeltaSeconds) every frame. With a sound device
// (SDL_mixer) and a video with sound, the clock follows the sound the device has played;
// otherwise it advances by the given time, as in headless runs with the null mixer (the sound
// is then decoded and timed there but silent).
// Events: every event fires from inside Update, on the thread that calls it (the main thread),
// in the order prepared, seek completed, end reached. Nothing is posted from the worker.
// Determinism: with waitForDecoder (headless runs, tests), Update waits, bounded by
// waitTimeoutSeconds, for the worker to have what the clock needs (the open, a seek, the next
// picture), so a manual clock gives the same pictures and events on every run. Without it
// (a window), Update never blocks and shows the newest picture that is due.
// The audio device, when given, must outlive the player.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioStream.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoEvent.h"
#include "platform/video/VideoPicture.h"

namespace Engine {

class AudioDevice;

struct VideoPlayerOptions {
  bool waitForDecoder = false;
  double waitTimeoutSeconds = 5.0;
  int decoderThreads = 0;  // 0: FFmpeg chooses
};

class VideoPlayer {
 public:
  // audio may be null: the sound of videos is then not decoded.
  explicit VideoPlayer(AudioDevice* audio, VideoPlayerOptions options = {});
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  void Prepare(const std::string& path);
  bool isPrepared() const { return _state == State::Prepared; }
  bool isPreparing() const { return _state == State::Preparing; }
  bool hasError() const { return _state == State::Failed; }
  const std::string& path() const { return _path; }

  void Play();
  void Pause();
  void Stop();
  bool isPlaying() const { return _playing; }
  bool isPaused() const { return isPrepared() && !_playing; }

  void SetTime(double seconds);
  void SetFrame(int64_t frame);
  double time() const;
  double clockTime() const { return _clock; }
  double length() const { return _info.length; }
  int64_t frame() const;
  int64_t frameCount() const { return _info.frameCount; }
  double frameRate() const { return _info.frameRate; }
  int width() const { return _info.width; }
  int height() const { return _info.height; }
  bool hasAudio() const { return _info.hasAudio && _audio != nullptr; }

  void SetAudioVolume(int track, float volume);
  float GetAudioVolume(int track) const;

  const VideoPicture& picture() const { return _picture; }

  void Update(double unscaledDeltaSeconds);

  VideoEvent<> onPrepareCompleted;
  VideoEvent<> onSeekCompleted;
  VideoEvent<> onEndReached;
  VideoEvent<std::string> onError;

 private:
  enum class State { Idle, Preparing, Prepared, Failed };

  void FinishPrepare();
  void FinishSeek();
  void AdvanceClock(double deltaSeconds);
  void PresentDueFrames();
  bool CheckEnd();
  void Present(DecodedFrame& frame);
  void StartSeek(double seconds);
  bool Wait(const std::function<bool(const VideoDecoder::Status&)>& pred);

  AudioDevice* _audioDevice;
  VideoPlayerOptions _options;
  std::unique_ptr<VideoDecoder> _decoder;
  std::shared_ptr<AudioStream> _audio;
  State _state = State::Idle;
  std::string _path;
  VideoInfo _info;
  VideoPicture _picture;
  DecodedFrame _scratch;  // receives popped frames; its pixel buffer is recycled
  double _shownPts = 0.0;
  int64_t _shownIndex = 0;
  uint64_t _serial = 0;
  bool _seeking = false;
  double _seekTarget = 0.0;
  bool _playing = false;
  bool _playRequested = false;  // Play before the video was prepared
  bool _ended = false;
  double _clock = 0.0;
  float _volume = 1.0f;
};

}  // namespace Engine
