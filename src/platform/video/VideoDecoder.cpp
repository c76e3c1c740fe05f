/*
 * Decodes one video on its own thread and hands the results to another: RGBA pictures through a
 * queue, sound through the shared audio stream. The worker opens the file first, then loops
 * between serving a seek and decoding one packet, sleeping while the queue is full or the end is
 * reached. Callers touch only the state under the mutex, while the FFmpeg objects stay with the
 * worker. Both sides wait on the same condition variable. Serials tie pictures, sound and the end
 * mark to one seek, so leftovers of an earlier position can be told apart.
 */
#include "platform/video/VideoDecoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/FfmpegLibrary.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

// Checked when the file opens and again for each decoded frame. It bounds one RGBA buffer to 8192
// * 8192 * 4 = 268,435,456 bytes.
constexpr int kMaxPictureSide = 8192;

// FFmpeg polls this during blocking file work and gives up on a nonzero answer. opaque is the
// decoder's _abort flag, which the destructor raises so that its join need not wait for a slow
// read.
int Interrupt(void* opaque) {
  return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

}  // namespace

// FFmpeg state, owned and touched by the worker thread only.
struct VideoDecoder::Impl {
  const FfmpegApi* api = nullptr;  // set once FFmpeg is loaded
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* held = nullptr;  // the latest frame skipped by a seek, shown if nothing follows it
  int videoIndex = -1;
  int audioIndex = -1;
  // Seconds per tick of the stream's timestamps; multiplying a stamp by it gives seconds.
  double videoTimeBase = 0.0;
  double audioTimeBase = 0.0;
  double startTime = 0.0;  // the video stream's first time: the video's 0
  double frameRate = 30.0;
  int outputRate = 48000;
  int audioFormat = -1;  // the sound layout the resampler was set up for
  int audioRate = 0;
  int audioChannels = 0;
  uint64_t serial = 0;
  // Pictures earlier than this are held back instead of queued. Minus infinity lets everything
  // through until the first seek.
  double dropBefore = -std::numeric_limits<double>::infinity();
  double audioDropBefore = -std::numeric_limits<double>::infinity();
  double heldPts = 0.0;
  bool heldValid = false;
  // Set once a picture has been converted for the current serial. If it is still false at the end
  // of the file, the held frame is shown.
  bool pushedSinceSeek = false;
  // The time given to a picture that carries no timestamp: the previous picture's time plus one
  // frame step. nextAudioPts does the same for sound.
  double nextVideoPts = 0.0;
  double nextAudioPts = 0.0;
  // Interleaved stereo samples, reused between calls so its capacity is kept.
  std::vector<float> audioOut;

  // Runs after the worker has been joined, so no FFmpeg call is in progress. After a failed Open
  // some pointers are still null, which these free functions accept.
  ~Impl() {
    if (!api) return;  // nothing was made
    const FfmpegApi& av = *api;
    av.av_frame_free(&held);
    av.av_frame_free(&frame);
    av.av_packet_free(&packet);
    av.sws_freeContext(scaler);
    av.swr_free(&resampler);
    av.avcodec_free_context(&audio);
    av.avcodec_free_context(&video);
    if (format) av.avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder(std::string path, std::shared_ptr<AudioStream> audio, int threads)
    : _impl(std::make_unique<Impl>()), _path(std::move(path)), _audio(std::move(audio)), _threads(threads) {
  // Started in the body, when every member is already initialised, because Run uses them at once.
  _worker = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard lock(_mutex);
    _quit = true;
  }
  // _quit ends the worker's wait and _abort ends a blocking FFmpeg call; the join needs both, as
  // the worker may be in either place.
  _abort = true;
  _changed.notify_all();
  if (_worker.joinable()) _worker.join();
}

std::string VideoDecoder::error() const {
  std::lock_guard lock(_mutex);
  return _error;
}

VideoInfo VideoDecoder::info() const {
  std::lock_guard lock(_mutex);
  return _info;
}

// The caller must hold _mutex. Frames of other serials are ignored, and since pictures are queued
// in decoding order the first match gives frontPts and the last backPts.
VideoDecoder::Status VideoDecoder::StatusLocked(uint64_t serial) const {
  Status status;
  status.open = _open;
  for (const DecodedFrame& f : _queue) {
    if (f.serial != serial) continue;
    if (!status.hasFrame) status.frontPts = f.pts;
    status.hasFrame = true;
    status.backPts = f.pts;
  }
  // The end can be reported while pictures are still queued, so a caller must also check hasFrame
  // before treating the video as finished. A pending seek hides the old end mark.
  status.ended = _eofSerial == serial && !_seekPending;
  return status;
}

VideoDecoder::Status VideoDecoder::GetStatus(uint64_t serial) const {
  std::lock_guard lock(_mutex);
  return StatusLocked(serial);
}

// pred runs with _mutex held, so it must not call back into the decoder's locking methods. It is
// tested again at each wake-up, which also covers spurious ones.
bool VideoDecoder::WaitUntil(uint64_t serial, const std::function<bool(const Status&)>& pred,
                             std::chrono::milliseconds timeout) const {
  std::unique_lock lock(_mutex);
  return _changed.wait_for(lock, timeout, [&] { return pred(StatusLocked(serial)); });
}

// Only records the request; the worker carries it out in DoSeek. A second call before that
// replaces the first. Each seek needs a new serial: with the serial of an already ended run, the
// worker would go back to sleep after seeking.
void VideoDecoder::Seek(double seconds, uint64_t serial) {
  {
    std::lock_guard lock(_mutex);
    for (DecodedFrame& f : _queue) _pool.push_back(std::move(f.rgba));
    _queue.clear();
    _seekPending = true;
    _seekSeconds = seconds;
    _seekSerial = serial;
  }
  if (_audio) _audio->Flush(serial);
  _changed.notify_all();
}

bool VideoDecoder::PopFront(uint64_t serial, DecodedFrame& out) {
  {
    std::lock_guard lock(_mutex);
    while (!_queue.empty() && _queue.front().serial != serial) {
      _pool.push_back(std::move(_queue.front().rgba));
      _queue.pop_front();
    }
    if (_queue.empty()) return false;
    // Returning the old pixels lets PushFrame reuse their memory, so buffers circulate between
    // caller and worker.
    if (!out.rgba.empty()) _pool.push_back(std::move(out.rgba));
    out = std::move(_queue.front());
    _queue.pop_front();
  }
  _changed.notify_all();  // room in the queue
  return true;
}

// Returns an empty string on success, otherwise the reason. Whatever was made before a failure
// stays in Impl and is freed by its destructor.
std::string VideoDecoder::Open() {
  Impl& d = *_impl;
  d.api = Ffmpeg();
  if (!d.api) return "FFmpeg is not available";
  const FfmpegApi& av = *d.api;
  d.format = av.avformat_alloc_context();
  if (!d.format) return "out of memory";
  d.format->interrupt_callback.callback = &Interrupt;
  d.format->interrupt_callback.opaque = &_abort;
  if (int rc = av.avformat_open_input(&d.format, _path.c_str(), nullptr, nullptr); rc < 0) {
    // avformat_open_input frees the context itself on failure, so the pointer is cleared to
    // prevent a second release.
    d.format = nullptr;
    return "the file could not be opened (" + FfmpegError(av, rc) + ")";
  }
  if (int rc = av.avformat_find_stream_info(d.format, nullptr); rc < 0)
    return "no stream information (" + FfmpegError(av, rc) + ")";

  const AVCodec* videoCodec = nullptr;
  d.videoIndex = av.av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
  if (d.videoIndex < 0 || !videoCodec) return "no video stream";
  AVStream* stream = d.format->streams[d.videoIndex];
  d.video = av.avcodec_alloc_context3(videoCodec);
  if (!d.video || av.avcodec_parameters_to_context(d.video, stream->codecpar) < 0)
    return "bad video parameters";
  d.video->thread_count = _threads;
  if (int rc = av.avcodec_open2(d.video, videoCodec, nullptr); rc < 0)
    return fmt::format("video codec {} could not be opened ({})", videoCodec->name, FfmpegError(av, rc));
  if (d.video->width <= 0 || d.video->height <= 0 || d.video->width > kMaxPictureSide ||
      d.video->height > kMaxPictureSide)
    return fmt::format("bad picture size {}x{}", d.video->width, d.video->height);

  d.videoTimeBase = av_q2d(stream->time_base);
  d.startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time * d.videoTimeBase : 0.0;
  const AVRational guessed = av.av_guess_frame_rate(d.format, stream, nullptr);
  const double rate = guessed.num > 0 && guessed.den > 0 ? av_q2d(guessed) : 0.0;
  // Later code divides by the rate, so a missing or implausible guess is replaced by 30.
  d.frameRate = rate >= 1.0 && rate <= 240.0 ? rate : 30.0;

  VideoInfo info;
  info.width = d.video->width;
  info.height = d.video->height;
  info.frameRate = d.frameRate;
  // The container's duration is preferred and counts microseconds: 10,000,000 gives 10 s. The
  // stream's own duration is in its time base.
  if (d.format->duration > 0)
    info.length = static_cast<double>(d.format->duration) / AV_TIME_BASE;
  else if (stream->duration > 0)
    info.length = stream->duration * d.videoTimeBase;
  // Without a stored count it is derived from the length: 10 s at 25 fps gives 250. The next line
  // does the reverse, so 300 frames at 30 fps with no known length give 10 s.
  info.frameCount = stream->nb_frames > 0 ? stream->nb_frames : std::llround(info.length * d.frameRate);
  if (info.length <= 0.0) info.length = info.frameCount / d.frameRate;

  // The sound is optional: a video whose sound cannot be decoded still plays, silent.
  const AVCodec* audioCodec = nullptr;
  d.audioIndex =
      _audio ? av.av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, d.videoIndex, &audioCodec, 0) : -1;
  if (d.audioIndex >= 0 && audioCodec) {
    AVStream* audioStream = d.format->streams[d.audioIndex];
    d.audio = av.avcodec_alloc_context3(audioCodec);
    // Converting to the stream's own rate here means the samples can be pushed as they come out.
    d.outputRate = _audio->rate();
    AVChannelLayout stereo;
    av.av_channel_layout_default(&stereo, 2);
    // The steps run in order and stop at the first failure; the else branch then frees whatever
    // was made.
    const bool ok =
        d.audio && av.avcodec_parameters_to_context(d.audio, audioStream->codecpar) >= 0 &&
        av.avcodec_open2(d.audio, audioCodec, nullptr) >= 0 && d.audio->sample_rate > 0 &&
        av.swr_alloc_set_opts2(&d.resampler, &stereo, AV_SAMPLE_FMT_FLT, d.outputRate, &d.audio->ch_layout,
                               d.audio->sample_fmt, d.audio->sample_rate, 0, nullptr) >= 0 &&
        av.swr_init(d.resampler) >= 0;
    if (ok) {
      d.audioTimeBase = av_q2d(audioStream->time_base);
      d.audioFormat = d.audio->sample_fmt;
      d.audioRate = d.audio->sample_rate;
      d.audioChannels = d.audio->ch_layout.nb_channels;
      info.hasAudio = true;
    } else {
      Log::Warning(fmt::format("Video \"{}\": its sound could not be decoded; playing it silent", _path));
      av.avcodec_free_context(&d.audio);
      av.swr_free(&d.resampler);
      // With -1 no packet matches the audio index, so DecodeStep never sends one to the missing
      // decoder.
      d.audioIndex = -1;
    }
  } else {
    d.audioIndex = -1;
  }

  d.packet = av.av_packet_alloc();
  d.frame = av.av_frame_alloc();
  d.held = av.av_frame_alloc();
  if (!d.packet || !d.frame || !d.held) return "out of memory";
  std::lock_guard lock(_mutex);
  // Stored before Run sets the state to Open, so a caller that sees Open finds complete
  // information.
  _info = info;
  return "";
}

void VideoDecoder::Run() {
  const std::string failure = Open();
  {
    std::lock_guard lock(_mutex);
    // State and message change under one lock, so a caller that sees Failed can read the reason.
    _open = failure.empty() ? OpenState::Open : OpenState::Failed;
    _error = failure;
  }
  _changed.notify_all();
  if (!failure.empty()) return;

  Impl& d = *_impl;
  while (true) {
    bool seek = false;
    double seekSeconds = 0.0;
    uint64_t seekSerial = 0;
    {
      std::unique_lock lock(_mutex);
      // After the end mark is set for the current serial the worker sleeps until a seek or quit,
      // even with room in the queue. _eofSerial starts at UINT64_MAX, so the initial serial 0 does
      // not count as ended.
      _changed.wait(lock, [&] {
        return _quit || _seekPending || (_queue.size() < kQueueCapacity && _eofSerial != d.serial);
      });
      if (_quit) return;
      // A seek goes before decoding, and clearing the flag under the lock means a request made
      // from now on triggers another round.
      if (_seekPending) {
        seek = true;
        seekSeconds = _seekSeconds;
        seekSerial = _seekSerial;
        _seekPending = false;
      }
    }
    if (seek)
      DoSeek(seekSeconds, seekSerial);
    else
      DecodeStep();
  }
}

void VideoDecoder::DoSeek(double seconds, uint64_t serial) {
  Impl& d = *_impl;
  const FfmpegApi& av = *d.api;
  d.serial = serial;
  {
    // Frames decoded between the request and now belong to the old position.
    std::lock_guard lock(_mutex);
    for (DecodedFrame& f : _queue) _pool.push_back(std::move(f.rgba));
    _queue.clear();
  }
  const double target = std::max(seconds, 0.0);
  // Converts back to stream ticks, with the start offset restored: target 2.0 s, start 0.5 s and a
  // time base of 1/1024 give 2560. The backward flag lands on a key frame at or before it, and
  // decoding then runs forward.
  const auto timestamp = static_cast<int64_t>((target + d.startTime) / d.videoTimeBase);
  if (int rc = av.av_seek_frame(d.format, d.videoIndex, timestamp, AVSEEK_FLAG_BACKWARD); rc < 0) {
    // Some files only seek by bytes; going back to the start and decoding forward still
    // reaches the asked time.
    if (av.av_seek_frame(d.format, -1, 0, AVSEEK_FLAG_BYTE) < 0)
      Log::Warning(fmt::format("Video \"{}\" could not seek ({})", _path, FfmpegError(av, rc)));
  }
  // Besides dropping old pictures, this ends the drained state left by reaching the end of the
  // file; without it the codec would refuse new packets.
  av.avcodec_flush_buffers(d.video);
  if (d.audio) {
    av.avcodec_flush_buffers(d.audio);
    av.swr_init(d.resampler);  // drops samples held from before the seek
  }
  // Flushed again because the worker may have pushed sound of the old position since Seek did so.
  if (_audio) _audio->Flush(serial);
  // Half a frame of tolerance keeps the picture nearest the target despite rounded timestamps. At
  // 30 fps a seek to 2.0 s gives about 1.983, so the frame at 1.967 is held and the one at 2.0 is
  // shown.
  d.dropBefore = target - 0.5 / d.frameRate;
  d.audioDropBefore = target;
  d.heldValid = false;
  d.pushedSinceSeek = false;
  av.av_frame_unref(d.held);
}

// Handles one packet per call, so Run can check for a seek or quit between packets.
void VideoDecoder::DecodeStep() {
  Impl& d = *_impl;
  const FfmpegApi& av = *d.api;
  const int rc = av.av_read_frame(d.format, d.packet);
  if (rc < 0) {
    if (rc != AVERROR_EOF && rc != AVERROR_EXIT)
      Log::Warning(fmt::format("Video \"{}\" stopped early: {}", _path, FfmpegError(av, rc)));
    // Drain what the decoders still hold, then show the held frame if a seek passed the end.
    av.avcodec_send_packet(d.video, nullptr);
    ReceiveVideo();
    if (d.audio) {
      av.avcodec_send_packet(d.audio, nullptr);
      ReceiveAudio();
    }
    if (!d.pushedSinceSeek && d.heldValid) PushHeldFrame();
    MarkEnd();
    return;
  }
  if (d.packet->stream_index == d.videoIndex) {
    // A packet the codec rejects is skipped and decoding goes on. Receiving until the codec is
    // empty makes room for the next packet.
    if (av.avcodec_send_packet(d.video, d.packet) >= 0) ReceiveVideo();
  } else if (d.packet->stream_index == d.audioIndex) {
    if (av.avcodec_send_packet(d.audio, d.packet) >= 0) ReceiveAudio();
  }
  av.av_packet_unref(d.packet);
}

void VideoDecoder::MarkEnd() {
  {
    std::lock_guard lock(_mutex);
    // Set after the last pictures are queued, so a waiter that sees the end also sees them.
    _eofSerial = _impl->serial;
  }
  _changed.notify_all();
}

// One packet can yield no picture or several, and the queue bound is checked only between packets,
// so the queue can briefly exceed its capacity.
void VideoDecoder::ReceiveVideo() {
  Impl& d = *_impl;
  const FfmpegApi& av = *d.api;
  while (av.avcodec_receive_frame(d.video, d.frame) >= 0) {
    const int64_t stamp = d.frame->best_effort_timestamp;
    const double pts = stamp != AV_NOPTS_VALUE ? stamp * d.videoTimeBase - d.startTime : d.nextVideoPts;
    d.nextVideoPts = pts + 1.0 / d.frameRate;
    if (pts < d.dropBefore) {
      // av_frame_move_ref overwrites its target without releasing it, so the older held picture is
      // let go first.
      av.av_frame_unref(d.held);
      av.av_frame_move_ref(d.held, d.frame);
      d.heldPts = pts;
      d.heldValid = true;
      continue;
    }
    PushFrame(pts);
    av.av_frame_unref(d.frame);
  }
}

void VideoDecoder::PushHeldFrame() {
  Impl& d = *_impl;
  const FfmpegApi& av = *d.api;
  av.av_frame_unref(d.frame);
  av.av_frame_move_ref(d.frame, d.held);
  d.heldValid = false;
  PushFrame(d.heldPts);
  av.av_frame_unref(d.frame);
}

void VideoDecoder::PushFrame(double pts) {
  Impl& d = *_impl;
  const FfmpegApi& av = *d.api;
  const AVFrame* f = d.frame;
  // The size can change within a stream, so the check made in Open is not enough.
  if (f->width <= 0 || f->height <= 0 || f->width > kMaxPictureSide || f->height > kMaxPictureSide) return;
  DecodedFrame out;
  out.pts = pts;
  // The index follows from the time, not from counting, so it stays right after a seek: 2.0 s at
  // 30 fps is frame 60.
  out.index = std::llround(pts * d.frameRate);
  out.width = f->width;
  out.height = f->height;
  out.serial = d.serial;
  {
    std::lock_guard lock(_mutex);
    if (!_pool.empty()) {
      out.rgba = std::move(_pool.back());
      _pool.pop_back();
    }
  }
  out.rgba.resize(static_cast<size_t>(f->width) * f->height * 4);
  // Reuses the converter while size and format stay the same and replaces it otherwise. Input and
  // output sizes are equal, so only the pixel format changes.
  d.scaler =
      av.sws_getCachedContext(d.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                              f->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
  if (!d.scaler) return;
  uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
  int strides[4] = {f->width * 4, 0, 0, 0};
  if (av.sws_scale(d.scaler, f->data, f->linesize, 0, f->height, planes, strides) <= 0) return;
  d.pushedSinceSeek = true;
  {
    // The lock covers only the hand-over; the slow conversion above runs without it, so callers
    // are not held up.
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(out));
  }
  _changed.notify_all();
}

void VideoDecoder::ReceiveAudio() {
  Impl& d = *_impl;
  const FfmpegApi& av = *d.api;
  while (av.avcodec_receive_frame(d.audio, d.frame) >= 0) {
    const int64_t stamp = d.frame->best_effort_timestamp;
    const double pts = stamp != AV_NOPTS_VALUE ? stamp * d.audioTimeBase - d.startTime : d.nextAudioPts;
    // The converter was set up for the stream's first layout; a frame in another one (a
    // damaged file) would make it read past the frame's planes, so it is skipped.
    const bool sameLayout = d.frame->format == d.audioFormat && d.frame->sample_rate == d.audioRate &&
                            d.frame->ch_layout.nb_channels == d.audioChannels;
    // An upper bound that includes samples still inside the resampler; the real number is what
    // swr_convert returns.
    const int capacity = sameLayout ? av.swr_get_out_samples(d.resampler, d.frame->nb_samples) : 0;
    if (capacity <= 0) {
      av.av_frame_unref(d.frame);
      continue;
    }
    d.audioOut.resize(static_cast<size_t>(capacity) * 2);
    auto* target = reinterpret_cast<uint8_t*>(d.audioOut.data());
    const int got = av.swr_convert(d.resampler, &target, capacity,
                                   const_cast<const uint8_t**>(d.frame->extended_data), d.frame->nb_samples);
    av.av_frame_unref(d.frame);
    if (got <= 0) continue;
    d.nextAudioPts = pts + static_cast<double>(got) / d.outputRate;
    // After a seek, the sound starts exactly at the asked time.
    int skip = 0;
    // Counts the samples before the asked time. For a target of 2.0 s, a block at 1.984375 s and
    // 48000 Hz, 750 are skipped; of 1024 samples 274 remain, stamped 2.0 s. A block wholly before
    // the target is dropped.
    if (pts < d.audioDropBefore)
      skip = static_cast<int>(std::min<double>(got, std::ceil((d.audioDropBefore - pts) * d.outputRate)));
    if (skip >= got) continue;
    _audio->Push(d.audioOut.data() + static_cast<size_t>(skip) * 2, got - skip,
                 pts + static_cast<double>(skip) / d.outputRate, d.serial);
  }
}

}  // namespace Engine
