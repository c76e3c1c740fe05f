// Decoding of clip bytes through FFmpeg from memory: one decoder for OGG, WAV and MP3, so the
// SDL_mixer backend and the null mixer see identical PCM, lengths and positions.
#include "platform/audio/AudioClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/FfmpegLog.h"
#include "platform/core/Log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace Engine {
namespace {

// Longest clip accepted: a guard against files whose header claims hours of sound.
constexpr int64_t kMaxClipFrames = int64_t{48000} * 60 * 20;
constexpr int kIoBufferSize = 32 * 1024;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

// Reads the clip's bytes through FFmpeg's I/O callbacks; never past the end of the span.
struct MemoryReader {
  std::span<const uint8_t> bytes;
  size_t position = 0;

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
    if (target < 0 || target > size) return AVERROR(EINVAL);
    self->position = static_cast<size_t>(target);
    return target;
  }
};

// Owns every FFmpeg object of one decode so that each early return frees them all.
struct DecodeSession {
  MemoryReader reader;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;

  ~DecodeSession() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    avcodec_free_context(&codec);
    if (format) avformat_close_input(&format);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }
};

// Decodes into out (interleaved s16, outChannels); answers "" or the reason of the failure.
std::string Decode(std::span<const uint8_t> bytes, int& outChannels, int& outRate,
                   std::vector<int16_t>& out) {
  DecodeSession s;
  s.reader.bytes = bytes;
  auto* ioBuffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  if (!ioBuffer) return "out of memory";
  s.io = avio_alloc_context(ioBuffer, kIoBufferSize, 0, &s.reader, &MemoryReader::Read, nullptr,
                            &MemoryReader::Seek);
  if (!s.io) {
    av_free(ioBuffer);
    return "out of memory";
  }
  s.format = avformat_alloc_context();
  if (!s.format) return "out of memory";
  s.format->pb = s.io;
  s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (int rc = avformat_open_input(&s.format, nullptr, nullptr, nullptr); rc < 0) {
    s.format = nullptr;  // freed by avformat_open_input on failure
    return "not a known sound format (" + AvError(rc) + ")";
  }
  if (int rc = avformat_find_stream_info(s.format, nullptr); rc < 0)
    return "no stream information (" + AvError(rc) + ")";
  const AVCodec* decoder = nullptr;
  const int streamIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (streamIndex < 0 || !decoder) return "no audio stream";
  AVStream* stream = s.format->streams[streamIndex];
  s.codec = avcodec_alloc_context3(decoder);
  if (!s.codec) return "out of memory";
  if (avcodec_parameters_to_context(s.codec, stream->codecpar) < 0) return "bad codec parameters";
  if (int rc = avcodec_open2(s.codec, decoder, nullptr); rc < 0)
    return "codec could not be opened (" + AvError(rc) + ")";
  if (s.codec->sample_rate <= 0 || s.codec->sample_rate > 384000) return "bad sample rate";
  if (s.codec->ch_layout.nb_channels <= 0) return "no channels";

  outRate = s.codec->sample_rate;
  outChannels = s.codec->ch_layout.nb_channels == 1 ? 1 : 2;
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, outChannels);
  if (swr_alloc_set_opts2(&s.resampler, &outLayout, AV_SAMPLE_FMT_S16, outRate, &s.codec->ch_layout,
                          s.codec->sample_fmt, s.codec->sample_rate, 0, nullptr) < 0 ||
      swr_init(s.resampler) < 0)
    return "sample conversion could not be set up";

  const int inFormat = s.codec->sample_fmt;
  const int inRate = s.codec->sample_rate;
  const int inChannels = s.codec->ch_layout.nb_channels;
  s.packet = av_packet_alloc();
  s.frame = av_frame_alloc();
  if (!s.packet || !s.frame) return "out of memory";

  std::vector<int16_t> chunk;
  auto drainFrames = [&]() -> std::string {
    while (true) {
      const int rc = avcodec_receive_frame(s.codec, s.frame);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return "";
      if (rc < 0) return "decoding failed (" + AvError(rc) + ")";
      // The converter was set up for the stream's first layout; a damaged file that changes
      // it midway would make it read past the frame's planes.
      if (s.frame->format != inFormat || s.frame->sample_rate != inRate ||
          s.frame->ch_layout.nb_channels != inChannels) {
        av_frame_unref(s.frame);
        continue;
      }
      const int capacity = swr_get_out_samples(s.resampler, s.frame->nb_samples);
      if (capacity < 0) return "sample conversion failed";
      chunk.resize(static_cast<size_t>(capacity) * outChannels);
      auto* target = reinterpret_cast<uint8_t*>(chunk.data());
      const int got = swr_convert(s.resampler, &target, capacity,
                                  const_cast<const uint8_t**>(s.frame->extended_data), s.frame->nb_samples);
      av_frame_unref(s.frame);
      if (got < 0) return "sample conversion failed";
      out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(got) * outChannels);
      if (static_cast<int64_t>(out.size() / outChannels) > kMaxClipFrames) return "clip too long";
    }
  };

  bool corruptPacket = false;
  while (true) {
    const int rc = av_read_frame(s.format, s.packet);
    if (rc < 0) break;  // end of file, or a truncated tail: keep what decoded
    if (s.packet->stream_index == streamIndex) {
      if (avcodec_send_packet(s.codec, s.packet) < 0) corruptPacket = true;
      if (auto failure = drainFrames(); !failure.empty()) {
        av_packet_unref(s.packet);
        if (failure == "clip too long") return failure;
        corruptPacket = true;
      }
    }
    av_packet_unref(s.packet);
  }
  avcodec_send_packet(s.codec, nullptr);
  if (auto failure = drainFrames(); failure == "clip too long") return failure;
  // Flush what the resampler still holds.
  chunk.resize(4096 * static_cast<size_t>(outChannels));
  auto* target = reinterpret_cast<uint8_t*>(chunk.data());
  const int tail = swr_convert(s.resampler, &target, 4096, nullptr, 0);
  if (tail > 0)
    out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(tail) * outChannels);
  if (out.empty()) return corruptPacket ? "corrupt sound data" : "no sound in the file";
  return "";
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : _name(std::move(name)),
      _channels(channels),
      _frequency(frequency),
      _frameCount(static_cast<int64_t>(samples.size()) / channels),
      _samples(std::move(samples)) {}

AudioClipPtr AudioClip::FromBytes(const std::string& name, std::span<const uint8_t> bytes) {
  if (bytes.empty()) {
    Log::Error(fmt::format("Audio clip \"{}\" could not be loaded: no data", name));
    return nullptr;
  }
  QuietFfmpegLog();
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;
  const std::string failure = Decode(bytes, channels, rate, samples);
  if (!failure.empty()) {
    Log::Error(fmt::format("Audio clip \"{}\" could not be loaded: {}", name, failure));
    return nullptr;
  }
  return std::shared_ptr<const AudioClip>(new AudioClip(name, channels, rate, std::move(samples)));
}

AudioClipPtr AudioClip::FromPcm(const std::string& name, int channels, int frequency,
                                std::vector<int16_t> samples) {
  if ((channels != 1 && channels != 2) || frequency <= 0 || samples.size() % channels != 0) {
    Log::Error(fmt::format("Audio clip \"{}\" could not be made: bad sample layout", name));
    return nullptr;
  }
  return std::shared_ptr<const AudioClip>(new AudioClip(name, channels, frequency, std::move(samples)));
}

}  // namespace Engine
