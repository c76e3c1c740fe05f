// Sound and video files made at test time for the media tests: a WAV written by hand, and
// OGG, MP3 and MP4 files made with the ffmpeg command-line tool when it is installed.
// Used by tests/platform/audio and tests/platform/video.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace MediaTest {

// A 16-bit PCM WAV of a sine tone.
inline std::vector<uint8_t> MakeWav(int rate, int channels, double seconds, double hz = 440.0) {
  const auto frames = static_cast<uint32_t>(std::lround(rate * seconds));
  const uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(static_cast<uint16_t>(channels));
  put32(static_cast<uint32_t>(rate));
  put32(static_cast<uint32_t>(rate * channels * 2));
  put16(static_cast<uint16_t>(channels * 2));
  put16(16);
  tag("data");
  put32(dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto sample = static_cast<int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * i / rate));
    for (int c = 0; c < channels; ++c) put16(static_cast<uint16_t>(sample));
  }
  return out;
}

inline bool HaveFfmpeg() {
  return std::system("ffmpeg -hide_banner -version > /dev/null 2>&1") == 0;
}

// A fresh folder for one test binary's files, removed when the process ends.
inline const std::filesystem::path& TempFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("tuffle-media-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    static struct Cleanup {
      std::filesystem::path p;
      ~Cleanup() {
        std::error_code ignored;
        std::filesystem::remove_all(p, ignored);
      }
    } cleanup{path};
    return path;
  }();
  return folder;
}

// Runs ffmpeg with the given arguments writing name into the temp folder; answers the path,
// or "" when ffmpeg failed. The file is made once per process.
inline std::string Ffmpeg(const std::string& arguments, const std::string& name) {
  const auto path = TempFolder() / name;
  if (std::filesystem::exists(path)) return path.string();
  const std::string command =
      "ffmpeg -hide_banner -loglevel error -nostdin -y " + arguments + " '" + path.string() + "'";
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(path)) return "";
  return path.string();
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace MediaTest
