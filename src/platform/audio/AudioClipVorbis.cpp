// Ogg Vorbis clips decoded from memory with libvorbisfile, which the process already holds for
// SDL_mixer: the content packs' sounds load without FFmpeg. Samples are converted to 16-bit the
// way FFmpeg's resampler does (rounded, clipped), and files of more than two channels are mixed
// down to stereo with its default weights (centre and surrounds at -3 dB, LFE dropped, the whole
// scaled so that no output can clip), so a clip sounds the same whichever decoder reads it.
// A long clip of one stream (music) is cut into spans decoded at once on a few threads, each
// reader seeking to its span's first sample (libvorbisfile's seeks are sample exact); if any
// span comes out short or damaged, the clip is decoded again from the start in one pass.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/audio/AudioClipDecode.h"

namespace Engine::ClipDecode {
namespace {

constexpr int kReadFrames = 4096;
// A plausibility bound for trusting the length the file claims before decoding it.
constexpr int64_t kMaxFramesPerByte = 64;
// Spans of a parallel decode: at least this many frames each, on at most this many threads.
constexpr int64_t kSpanFrames = 48000 * 8;
constexpr unsigned kMaxThreads = 4;

struct MemoryFile {
  std::span<const uint8_t> bytes;
  size_t position = 0;

  static size_t Read(void* target, size_t size, size_t count, void* source) {
    auto* self = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (self->bytes.size() - self->position) / size);
    std::memcpy(target, self->bytes.data() + self->position, items * size);
    self->position += items * size;
    return items;
  }

  static int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* self = static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(self->bytes.size());
    ogg_int64_t target = offset;
    if (whence == SEEK_CUR)
      target += static_cast<ogg_int64_t>(self->position);
    else if (whence == SEEK_END)
      target += size;
    else if (whence != SEEK_SET)
      return -1;
    if (target < 0 || target > size) return -1;
    self->position = static_cast<size_t>(target);
    return 0;
  }

  static long Tell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }
};

std::string OpenFailure(int code) {
  switch (code) {
    case OV_EREAD:
      return "the Ogg data could not be read";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EBADHEADER:
      return "corrupt Vorbis header";
    case OV_ENOTVORBIS:
      return "the Vorbis headers are incomplete or corrupt";
    default:
      return "not a readable Ogg Vorbis file (" + std::to_string(code) + ")";
  }
}

// Left and right weights of each channel, in Vorbis channel order, for 3 to 8 channels.
struct Weights {
  std::array<float, 8> left{};
  std::array<float, 8> right{};
};

Weights StereoWeights(int channels) {
  constexpr float h = 0.70710678f;  // -3 dB
  struct Pair {
    float l, r;
  };
  constexpr Pair L{1, 0}, R{0, 1}, C{h, h}, SL{h, 0}, SR{0, h}, LFE{0, 0}, BC{0.5f, 0.5f};
  std::array<Pair, 8> order{};
  switch (channels) {
    case 3:
      order = {L, C, R};
      break;
    case 4:
      order = {L, R, SL, SR};
      break;
    case 5:
      order = {L, C, R, SL, SR};
      break;
    case 6:
      order = {L, C, R, SL, SR, LFE};
      break;
    case 7:
      order = {L, C, R, SL, SR, BC, LFE};
      break;
    default:
      order = {L, C, R, SL, SR, SL, SR, LFE};
      break;
  }
  Weights w;
  float leftSum = 0, rightSum = 0;
  for (int c = 0; c < channels; ++c) {
    leftSum += order[c].l;
    rightSum += order[c].r;
  }
  const float scale = 1.0f / std::max({leftSum, rightSum, 1.0f});
  for (int c = 0; c < channels; ++c) {
    w.left[c] = order[c].l * scale;
    w.right[c] = order[c].r * scale;
  }
  return w;
}

int16_t ToS16(float sample) {
  const long value = std::lrint(sample * 32768.0f);
  return static_cast<int16_t>(std::clamp(value, -32768L, 32767L));
}

// One libvorbisfile reader over the clip's bytes.
struct VorbisReader {
  MemoryFile file;
  OggVorbis_File vf{};
  int opened = -1;  // ov_open_callbacks's answer; 0 when open

  explicit VorbisReader(std::span<const uint8_t> bytes) : file{bytes} {
    const ov_callbacks callbacks{&MemoryFile::Read, &MemoryFile::Seek, nullptr, &MemoryFile::Tell};
    opened = ov_open_callbacks(&file, &vf, nullptr, 0, callbacks);
  }
  ~VorbisReader() {
    if (opened == 0) ov_clear(&vf);  // on failure libvorbisfile has released what it opened
  }
  VorbisReader(const VorbisReader&) = delete;
  VorbisReader& operator=(const VorbisReader&) = delete;
};

// Converts frames of planar float samples to interleaved 16-bit at target.
void Convert(float** planes, long frames, int channels, const Weights& weights, int16_t* target) {
  if (channels <= 2) {
    for (long i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c) *target++ = ToS16(planes[c][i]);
    return;
  }
  for (long i = 0; i < frames; ++i) {
    float left = 0, right = 0;
    for (int c = 0; c < channels; ++c) {
      left += weights.left[c] * planes[c][i];
      right += weights.right[c] * planes[c][i];
    }
    *target++ = ToS16(left);
    *target++ = ToS16(right);
  }
}

// Decodes frames [first, first + count) into target with a reader of its own. Answers false
// when the span cannot be had whole and clean (a seek failure, a hole, an early end).
bool DecodeSpan(std::span<const uint8_t> bytes, int64_t first, int64_t count, int channels,
                const Weights& weights, int outChannels, int16_t* target) {
  VorbisReader reader(bytes);
  if (reader.opened != 0 || ov_pcm_seek(&reader.vf, first) != 0) return false;
  while (count > 0) {
    float** planes = nullptr;
    int link = 0;
    const long got =
        ov_read_float(&reader.vf, &planes, static_cast<int>(std::min<int64_t>(count, kReadFrames)), &link);
    if (got <= 0) return false;
    Convert(planes, got, channels, weights, target);
    target += static_cast<size_t>(got) * outChannels;
    count -= got;
  }
  return true;
}

// The parallel decode of a long single-stream clip of the claimed length; false when it is not
// worth it or any span failed (out is then empty).
bool DecodeInSpans(std::span<const uint8_t> bytes, OggVorbis_File& vf, int64_t frames, int channels,
                   const Weights& weights, Pcm& out) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const auto spans = static_cast<int64_t>(std::min<int64_t>({frames / kSpanFrames, kMaxThreads, cores}));
  if (spans < 2 || !ov_seekable(&vf) || ov_streams(&vf) != 1) return false;
  out.samples.resize(static_cast<size_t>(frames) * out.channels);
  std::vector<char> ok(static_cast<size_t>(spans), 0);
  auto run = [&](int64_t span) {
    const int64_t first = frames * span / spans;
    const int64_t last = frames * (span + 1) / spans;
    ok[static_cast<size_t>(span)] =
        DecodeSpan(bytes, first, last - first, channels, weights, out.channels,
                   out.samples.data() + static_cast<size_t>(first) * out.channels);
  };
  std::vector<std::thread> workers;
  for (int64_t span = 1; span < spans; ++span) {
    try {
      workers.emplace_back(run, span);
    } catch (const std::system_error&) {
      run(span);  // no thread to be had: this one decodes the span itself
    }
  }
  run(0);
  for (std::thread& worker : workers) worker.join();
  if (std::all_of(ok.begin(), ok.end(), [](char o) { return o != 0; })) return true;
  out.samples.clear();
  return false;
}

}  // namespace

bool IsOggVorbis(std::span<const uint8_t> bytes) {
  // An Ogg page: "OggS", 22 header bytes, the segment count, the segment table, the payload.
  constexpr size_t kPageHeader = 27;
  if (bytes.size() < kPageHeader || std::memcmp(bytes.data(), "OggS", 4) != 0) return false;
  const size_t payload = kPageHeader + bytes[kPageHeader - 1];
  return bytes.size() >= payload + 7 && std::memcmp(bytes.data() + payload, "\x01vorbis", 7) == 0;
}

std::string DecodeVorbis(std::span<const uint8_t> bytes, Pcm& out) {
  VorbisReader reader(bytes);
  if (reader.opened != 0) return OpenFailure(reader.opened);
  OggVorbis_File& vf = reader.vf;

  const vorbis_info* info = ov_info(&vf, -1);
  if (!info) return "corrupt Vorbis header";
  const int channels = info->channels;
  if (info->rate <= 0 || info->rate > kMaxSampleRate) return "bad sample rate";
  if (channels <= 0) return "no channels";
  if (channels > 8) return "sample conversion could not be set up (more than 8 channels)";
  out.rate = static_cast<int>(info->rate);
  out.channels = channels == 1 ? 1 : 2;
  const Weights weights = StereoWeights(channels);

  const ogg_int64_t claimed = ov_pcm_total(&vf, -1);
  const bool plausible = claimed > 0 && claimed <= kMaxClipFrames &&
                         claimed <= static_cast<ogg_int64_t>(bytes.size()) * kMaxFramesPerByte;
  if (plausible && DecodeInSpans(bytes, vf, claimed, channels, weights, out)) return "";
  if (plausible) out.samples.reserve(static_cast<size_t>(claimed) * out.channels);

  bool corrupt = false;
  int firstLink = -1;
  while (true) {
    float** planes = nullptr;
    int link = 0;
    const long got = ov_read_float(&vf, &planes, kReadFrames, &link);
    if (got == 0) break;  // end of the file, or of a truncated one: keep what decoded
    if (got == OV_HOLE) {
      corrupt = true;  // a damaged or missing page; decoding resumes after it
      continue;
    }
    if (got < 0) {
      corrupt = true;
      break;
    }
    // A chained file whose later part has another layout is skipped there, as FFmpeg does.
    if (firstLink < 0) firstLink = link;
    if (link != firstLink) {
      const vorbis_info* linkInfo = ov_info(&vf, link);
      if (!linkInfo || linkInfo->channels != channels || linkInfo->rate != info->rate) continue;
    }
    if (static_cast<int64_t>(out.samples.size() / out.channels) + got > kMaxClipFrames) return kTooLong;
    const size_t start = out.samples.size();
    out.samples.resize(start + static_cast<size_t>(got) * out.channels);
    Convert(planes, got, channels, weights, out.samples.data() + start);
  }
  if (out.samples.empty()) return corrupt ? "corrupt sound data" : "no sound in the file";
  return "";
}

}  // namespace Engine::ClipDecode
