// The two decoders behind AudioClip::FromBytes: Ogg Vorbis through libvorbisfile (every sound
// of the content packs, decoded without loading FFmpeg) and WAV/MP3 and other formats through
// FFmpeg, loaded when first needed. Both give 16-bit interleaved PCM at the file's own rate,
// mono or stereo (more channels are mixed down to stereo), and share the same limits.
// Used only by AudioClip.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine::ClipDecode {

// Longest clip accepted: a guard against files whose header claims hours of sound.
constexpr int64_t kMaxClipFrames = int64_t{48000} * 60 * 20;
constexpr int kMaxSampleRate = 384000;
// The reason answered when a clip passes kMaxClipFrames.
inline constexpr const char* kTooLong = "clip too long";

struct Pcm {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;
};

// True when the bytes start with an Ogg page whose first packet is a Vorbis header. Ogg files
// of other codecs (Opus, FLAC) are left to FFmpeg.
bool IsOggVorbis(std::span<const uint8_t> bytes);

// Decodes Ogg Vorbis bytes into out; answers "" or the reason of the failure.
std::string DecodeVorbis(std::span<const uint8_t> bytes, Pcm& out);

// Decodes any format FFmpeg reads; answers "" or the reason of the failure.
std::string DecodeWithFfmpeg(std::span<const uint8_t> bytes, Pcm& out);

}  // namespace Engine::ClipDecode
