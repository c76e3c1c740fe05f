// WAV, MP3 and every other format FFmpeg reads, decoded from memory through its I/O callbacks
// and converted to 16-bit PCM by its resampler. FFmpeg is loaded on the first such clip.
#include <algorithm>
#include <cstring>

#include "platform/audio/AudioClipDecode.h"
#include "platform/audio/FfmpegLibrary.h"

namespace Engine::ClipDecode {
namespace {

constexpr int kIoBufferSize = 32 * 1024;

// Reads the clip's bytes through FFmpeg's I/O callbacks; never past the end of the span.
struct MemoryReader {
  std::span<const uint8_t> bytes;
  // Stays between 0 and bytes.size(); past the end, the unsigned subtraction in Read would wrap.
  size_t position = 0;

  // Gives at most what is left and reports the end as AVERROR_EOF, not as a zero count. Asked for
  // 32768 bytes each time, a 40000 byte clip gives 32768, then 7232, then AVERROR_EOF.
  static int Read(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<MemoryReader*>(opaque);
    const size_t left = self->bytes.size() - self->position;
    if (left == 0) return AVERROR_EOF;
    const size_t count = std::min(left, static_cast<size_t>(size));
    std::memcpy(buffer, self->bytes.data() + self->position, count);
    self->position += count;
    return static_cast<int>(count);
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<MemoryReader*>(opaque);
    const auto size = static_cast<int64_t>(self->bytes.size());
    if (whence == AVSEEK_SIZE) return size;
    int64_t target = offset;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET:
        break;
      case SEEK_CUR:
        target += static_cast<int64_t>(self->position);
        break;
      case SEEK_END:
        target += size;
        break;
      default:
        return AVERROR(EINVAL);
    }
    // The very end is a valid target, after which Read answers AVERROR_EOF; a refused seek leaves
    // the position unchanged.
    if (target < 0 || target > size) return AVERROR(EINVAL);
    self->position = static_cast<size_t>(target);
    return target;
  }
};

// Owns every FFmpeg object of one decode so that each early return frees them all.
struct DecodeSession {
  explicit DecodeSession(const FfmpegApi& api) : av(api) {}
  const FfmpegApi& av;
  MemoryReader reader;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;

  // Runs after an early return too, so any pointer here may still be null. The input is closed
  // before the I/O context it reads through.
  ~DecodeSession() {
    av.av_frame_free(&frame);
    av.av_packet_free(&packet);
    av.swr_free(&resampler);
    av.avcodec_free_context(&codec);
    if (format) av.avformat_close_input(&format);
    // FFmpeg may have replaced the buffer it was given, so the one to free is what io->buffer
    // points to now, and it must go before io itself.
    if (io) av.av_freep(&io->buffer);
    av.avio_context_free(&io);
  }
};

}  // namespace

// Appends to pcm.samples, so they must come in empty. Channels and rate are set before the first
// sample is decoded, and a failure can leave pcm partly filled.
std::string DecodeWithFfmpeg(std::span<const uint8_t> bytes, Pcm& pcm) {
  const FfmpegApi* api = Ffmpeg();
  if (!api) return "FFmpeg is not available to decode this format";
  const FfmpegApi& av = *api;
  auto AvError = [&av](int code) { return FfmpegError(av, code); };
  DecodeSession s(av);
  int& outChannels = pcm.channels;
  int& outRate = pcm.rate;
  std::vector<int16_t>& out = pcm.samples;
  s.reader.bytes = bytes;
  auto* ioBuffer = static_cast<uint8_t*>(av.av_malloc(kIoBufferSize));
  if (!ioBuffer) return "out of memory";
  s.io = av.avio_alloc_context(ioBuffer, kIoBufferSize, 0, &s.reader, &MemoryReader::Read, nullptr,
                               &MemoryReader::Seek);
  if (!s.io) {
    av.av_free(ioBuffer);
    return "out of memory";
  }
  s.format = av.avformat_alloc_context();
  if (!s.format) return "out of memory";
  s.format->pb = s.io;
  // Tells FFmpeg that pb belongs to the caller, so closing the input leaves it for the session to
  // free.
  s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (int rc = av.avformat_open_input(&s.format, nullptr, nullptr, nullptr); rc < 0) {
    s.format = nullptr;  // freed by avformat_open_input on failure
    return "not a known sound format (" + AvError(rc) + ")";
  }
  if (int rc = av.avformat_find_stream_info(s.format, nullptr); rc < 0)
    return "no stream information (" + AvError(rc) + ")";
  const AVCodec* decoder = nullptr;
  // Other streams, such as cover art in an MP3, are passed over: the read loop decodes only
  // packets of this index.
  const int streamIndex = av.av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (streamIndex < 0 || !decoder) return "no audio stream";
  AVStream* stream = s.format->streams[streamIndex];
  s.codec = av.avcodec_alloc_context3(decoder);
  if (!s.codec) return "out of memory";
  if (av.avcodec_parameters_to_context(s.codec, stream->codecpar) < 0) return "bad codec parameters";
  if (int rc = av.avcodec_open2(s.codec, decoder, nullptr); rc < 0)
    return "codec could not be opened (" + AvError(rc) + ")";
  if (s.codec->sample_rate <= 0 || s.codec->sample_rate > kMaxSampleRate) return "bad sample rate";
  if (s.codec->ch_layout.nb_channels <= 0) return "no channels";

  outRate = s.codec->sample_rate;
  // Mono stays mono and anything wider becomes stereo: 1 gives 1, while 2 and 6 give 2. The rate
  // is the same on both sides, so the resampler changes only sample format and layout.
  outChannels = s.codec->ch_layout.nb_channels == 1 ? 1 : 2;
  AVChannelLayout outLayout;
  av.av_channel_layout_default(&outLayout, outChannels);
  if (av.swr_alloc_set_opts2(&s.resampler, &outLayout, AV_SAMPLE_FMT_S16, outRate, &s.codec->ch_layout,
                             s.codec->sample_fmt, s.codec->sample_rate, 0, nullptr) < 0 ||
      av.swr_init(s.resampler) < 0)
    return "sample conversion could not be set up";

  const int inFormat = s.codec->sample_fmt;
  const int inRate = s.codec->sample_rate;
  const int inChannels = s.codec->ch_layout.nb_channels;
  s.packet = av.av_packet_alloc();
  s.frame = av.av_frame_alloc();
  if (!s.packet || !s.frame) return "out of memory";

  std::vector<int16_t> chunk;
  // Takes every frame the decoder has ready, as one packet can give none or several. An empty
  // answer means it wants more input or has ended.
  auto drainFrames = [&]() -> std::string {
    while (true) {
      const int rc = av.avcodec_receive_frame(s.codec, s.frame);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return "";
      if (rc < 0) return "decoding failed (" + AvError(rc) + ")";
      // The converter was set up for the stream's first layout; a damaged file that changes
      // it midway would make it read past the frame's planes.
      if (s.frame->format != inFormat || s.frame->sample_rate != inRate ||
          s.frame->ch_layout.nb_channels != inChannels) {
        av.av_frame_unref(s.frame);
        continue;
      }
      const int capacity = av.swr_get_out_samples(s.resampler, s.frame->nb_samples);
      if (capacity < 0) return "sample conversion failed";
      // The capacity is an upper bound in frames, while chunk counts single samples: 1152 stereo
      // frames need 2304 values, of which only got * 2 are kept.
      chunk.resize(static_cast<size_t>(capacity) * outChannels);
      auto* target = reinterpret_cast<uint8_t*>(chunk.data());
      const int got =
          av.swr_convert(s.resampler, &target, capacity, const_cast<const uint8_t**>(s.frame->extended_data),
                         s.frame->nb_samples);
      av.av_frame_unref(s.frame);
      if (got < 0) return "sample conversion failed";
      out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(got) * outChannels);
      // The limit is 57,600,000 frames at whatever rate, 20 minutes at 48000 Hz; a clip of exactly
      // that length passes.
      if (static_cast<int64_t>(out.size() / outChannels) > kMaxClipFrames) return kTooLong;
    }
  };

  bool corruptPacket = false;
  while (true) {
    const int rc = av.av_read_frame(s.format, s.packet);
    if (rc < 0) break;  // end of file, or a truncated tail: keep what decoded
    if (s.packet->stream_index == streamIndex) {
      // A packet the decoder refuses does not end the clip. Draining after each packet makes room
      // for the next one.
      if (av.avcodec_send_packet(s.codec, s.packet) < 0) corruptPacket = true;
      if (auto failure = drainFrames(); !failure.empty()) {
        av.av_packet_unref(s.packet);
        if (failure == kTooLong) return failure;
        corruptPacket = true;
      }
    }
    av.av_packet_unref(s.packet);
  }
  // A null packet tells the decoder that the input is over, so it hands out the frames it was
  // holding back.
  av.avcodec_send_packet(s.codec, nullptr);
  if (auto failure = drainFrames(); failure == kTooLong) return failure;
  // Flush what the resampler still holds.
  chunk.resize(4096 * static_cast<size_t>(outChannels));
  auto* target = reinterpret_cast<uint8_t*>(chunk.data());
  // Null input asks only for buffered samples; an error here leaves the clip as decoded so far.
  const int tail = av.swr_convert(s.resampler, &target, 4096, nullptr, 0);
  if (tail > 0)
    out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(tail) * outChannels);
  // A damaged clip that gave some sound counts as a success; the corrupt flag only picks the
  // reason when nothing came out.
  if (out.empty()) return corruptPacket ? "corrupt sound data" : "no sound in the file";
  return "";
}

}  // namespace Engine::ClipDecode
