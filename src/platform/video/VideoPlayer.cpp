#include "platform/video/VideoPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {
// Frame times come from the file's time base and the clock from summed frame steps; a
// microsecond of slack shows a picture on the frame whose time it is.
constexpr double kTimeSlack = 1e-6;
}  // namespace

VideoPlayer::VideoPlayer(AudioDevice* audio, VideoPlayerOptions options)
    : _audioDevice(audio), _options(options) {}

VideoPlayer::~VideoPlayer() {
  _decoder.reset();
}

void VideoPlayer::Prepare(const std::string& path) {
  Stop();
  _path = path;
  _state = State::Preparing;
  if (_audioDevice) {
    _audio = _audioDevice->OpenStream();
    _audio->SetVolume(_volume);
    _audio->SetPaused(true);
  }
  _decoder = std::make_unique<VideoDecoder>(path, _audio, _options.decoderThreads);
}

void VideoPlayer::Stop() {
  _decoder.reset();  // joins the worker
  _audio.reset();
  _state = State::Idle;
  _info = {};
  _playing = _playRequested = _ended = _seeking = false;
  _clock = _shownPts = 0.0;
  _shownIndex = 0;
  _serial = 0;
  if (!_picture.pixels.empty() || _picture.width != 0) {
    _picture.pixels.clear();
    _picture.width = _picture.height = 0;
    ++_picture.serial;
  }
}

void VideoPlayer::Play() {
  if (_state == State::Preparing) {
    _playRequested = true;
    return;
  }
  if (_state != State::Prepared) return;
  if (_ended) StartSeek(0.0);
  _playing = true;
  if (_audio) _audio->SetPaused(false);
}

void VideoPlayer::Pause() {
  _playRequested = false;
  _playing = false;
  if (_audio) _audio->SetPaused(true);
}

void VideoPlayer::SetTime(double seconds) {
  if (_state != State::Prepared) return;
  const double target = std::isfinite(seconds) ? std::clamp(seconds, 0.0, _info.length) : 0.0;
  StartSeek(target);
}

void VideoPlayer::SetFrame(int64_t frame) {
  if (_state != State::Prepared) return;
  const int64_t last = std::max<int64_t>(_info.frameCount - 1, 0);
  StartSeek(static_cast<double>(std::clamp<int64_t>(frame, 0, last)) / _info.frameRate);
}

void VideoPlayer::StartSeek(double seconds) {
  ++_serial;
  _seeking = true;
  _seekTarget = seconds;
  _ended = false;
  _clock = seconds;
  _decoder->Seek(seconds, _serial);
}

double VideoPlayer::time() const {
  if (_seeking) return _seekTarget;
  return _shownPts;
}

int64_t VideoPlayer::frame() const {
  if (_seeking) return std::llround(_seekTarget * _info.frameRate);
  return _shownIndex;
}

void VideoPlayer::SetAudioVolume(int track, float volume) {
  if (track != 0) {
    Log::Warning(fmt::format("Video has no sound track {}; only track 0 plays", track));
    return;
  }
  _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (_audio) _audio->SetVolume(_volume);
}

float VideoPlayer::GetAudioVolume(int track) const {
  return track == 0 ? _volume : 0.0f;
}

bool VideoPlayer::Wait(const std::function<bool(const VideoDecoder::Status&)>& pred) {
  const auto timeout = std::chrono::milliseconds(static_cast<int64_t>(_options.waitTimeoutSeconds * 1000));
  return _decoder->WaitUntil(_serial, pred, timeout);
}

void VideoPlayer::Present(DecodedFrame& frame) {
  std::swap(_picture.pixels, frame.rgba);
  _picture.width = frame.width;
  _picture.height = frame.height;
  ++_picture.serial;
  _shownPts = frame.pts;
  _shownIndex = frame.index;
}

void VideoPlayer::Update(double unscaledDeltaSeconds) {
  if (_state == State::Preparing) {
    FinishPrepare();
    return;  // the clock starts with the next frame
  }
  if (_state != State::Prepared) return;
  if (_seeking) {
    FinishSeek();
    // The handlers may have stopped the player, prepared another file or sought again.
    if (_state != State::Prepared || _seeking) return;
  }
  if (!_playing) return;
  AdvanceClock(std::max(unscaledDeltaSeconds, 0.0));
  PresentDueFrames();
  CheckEnd();
}

void VideoPlayer::FinishPrepare() {
  using Status = VideoDecoder::Status;
  auto done = [](const Status& s) {
    return s.open == VideoDecoder::OpenState::Failed || s.hasFrame || s.ended;
  };
  if (_options.waitForDecoder) Wait(done);
  const Status status = _decoder->GetStatus(_serial);
  if (!done(status)) return;  // still opening: poll again next frame
  std::string reason;
  if (status.open == VideoDecoder::OpenState::Failed)
    reason = _decoder->error();
  else if (!status.hasFrame)
    reason = "no picture could be decoded";
  if (!reason.empty()) {
    const std::string message = fmt::format("Video \"{}\" could not be played: {}", _path, reason);
    Log::Error(message);
    _decoder.reset();
    _audio.reset();
    _state = State::Failed;
    onError.Invoke(message);
    return;
  }
  _info = _decoder->info();
  _decoder->PopFront(_serial, _scratch);
  Present(_scratch);
  _clock = 0.0;
  _state = State::Prepared;
  onPrepareCompleted.Invoke();
  if (_playRequested && _state == State::Prepared) {
    _playRequested = false;
    Play();
  }
}

void VideoPlayer::FinishSeek() {
  using Status = VideoDecoder::Status;
  auto done = [](const Status& s) { return s.hasFrame || s.ended; };
  if (_options.waitForDecoder) Wait(done);
  const Status status = _decoder->GetStatus(_serial);
  if (!done(status)) return;
  if (status.hasFrame && _decoder->PopFront(_serial, _scratch)) Present(_scratch);
  _seeking = false;
  _clock = _seekTarget;
  onSeekCompleted.Invoke();
}

void VideoPlayer::AdvanceClock(double deltaSeconds) {
  const bool soundPaced = _audioDevice && _audioDevice->devicePaced() && _audio && _info.hasAudio;
  if (soundPaced && _audio->BufferedFrames() > 0) {
    // The device's sound is the master: pictures follow what has been heard. Until the device
    // has taken the first frames after a start or a seek, the clock waits for it.
    if (_audio->HasClock()) _clock = std::max(_clock, _audio->ClockSeconds());
    return;
  }
  // No sound waiting (none in the file, the sound track is over, or the decoder is behind):
  // the given time moves the clock, so a video whose sound ends early still plays to its end.
  _clock += deltaSeconds;
}

void VideoPlayer::PresentDueFrames() {
  using Status = VideoDecoder::Status;
  bool popped = false;
  while (true) {
    const Status status = _decoder->GetStatus(_serial);
    if (status.hasFrame && status.frontPts <= _clock + kTimeSlack) {
      popped = _decoder->PopFront(_serial, _scratch) || popped;
      continue;
    }
    // A frame after the clock is queued, or the file ended: the picture for now is known.
    if (!_options.waitForDecoder || status.hasFrame || status.ended) break;
    if (!Wait([](const Status& s) { return s.hasFrame || s.ended; })) {
      Log::Warning(fmt::format("Video \"{}\": the decoder fell behind", _path));
      break;
    }
  }
  if (popped) Present(_scratch);
}

bool VideoPlayer::CheckEnd() {
  const VideoDecoder::Status status = _decoder->GetStatus(_serial);
  if (!status.ended || status.hasFrame) return false;
  const double end = _shownPts + 1.0 / _info.frameRate;
  if (_clock + kTimeSlack < end) return false;
  _clock = end;
  _playing = false;
  _ended = true;
  if (_audio) _audio->SetPaused(true);
  onEndReached.Invoke();
  return true;
}

}  // namespace Engine
