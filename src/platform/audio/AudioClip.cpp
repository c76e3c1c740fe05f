// Decoding of clip bytes from memory: Ogg Vorbis through libvorbisfile, everything else (WAV,
// MP3) through FFmpeg, both to the same PCM so that the SDL_mixer backend and the null mixer
// see identical samples, lengths and positions.
#include "platform/audio/AudioClip.h"

#include <fmt/format.h>

#include "platform/audio/AudioClipDecode.h"
#include "platform/core/Log.h"

namespace Engine {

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
  ClipDecode::Pcm pcm;
  const std::string failure = ClipDecode::IsOggVorbis(bytes) ? ClipDecode::DecodeVorbis(bytes, pcm)
                                                             : ClipDecode::DecodeWithFfmpeg(bytes, pcm);
  if (!failure.empty()) {
    Log::Error(fmt::format("Audio clip \"{}\" could not be loaded: {}", name, failure));
    return nullptr;
  }
  return std::shared_ptr<const AudioClip>(
      new AudioClip(name, pcm.channels, pcm.rate, std::move(pcm.samples)));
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
