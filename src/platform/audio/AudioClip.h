// AudioClip: a sound decoded once into memory (16-bit interleaved PCM at the file's own rate,
// mono or stereo), made from the bytes of an OGG, WAV or MP3 file. Clips are immutable and
// shared (std::shared_ptr) by every source that plays them, so any number of sources can play
// and seek one clip at the same time. Used by AudioSource, PlaylistPlayer and the game's sound
// manager, which loads clips from the resource archives on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
 public:
  // Decodes the bytes. Missing, empty or corrupt bytes write one log line naming the clip and
  // the reason, and answer none; playing none is silent.
  static std::shared_ptr<const AudioClip> FromBytes(const std::string& name, std::span<const uint8_t> bytes);
  // A clip from PCM already in memory (tone generators, tests). Answers none when the layout
  // is invalid (channels not 1 or 2, frequency not positive, samples not whole frames).
  static std::shared_ptr<const AudioClip> FromPcm(const std::string& name, int channels, int frequency,
                                                  std::vector<int16_t> samples);

  const std::string& name() const { return _name; }
  int channels() const { return _channels; }
  int frequency() const { return _frequency; }
  int64_t frameCount() const { return _frameCount; }
  double length() const { return static_cast<double>(_frameCount) / _frequency; }
  // Interleaved samples, frameCount() * channels() of them.
  const std::vector<int16_t>& samples() const { return _samples; }

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);

  std::string _name;
  int _channels;
  int _frequency;
  int64_t _frameCount;
  std::vector<int16_t> _samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine
