// The whole content build of `tuffle-contentgen`: tables of the chosen size, stage pictures,
// screen art, UI skin, sounds, music, SoundInfo, intro videos and wallpapers, written as
// authoring folders under one root (ROOT/JsonData, ROOT/Resource, ROOT/Memory, ROOT/Wallpaper,
// ROOT/Packaged) for tuffle-pack. Deterministic for a seed whatever the number of jobs.
#pragma once

#include <cstdint>
#include <string>

namespace Contentgen {

enum class PackSize { Tiny, Demo, Full };

struct GenerateOptions {
  std::string out;
  PackSize size = PackSize::Demo;
  uint64_t seed = 1;
  std::string tablesDir;      // demo tables (content/tables); empty: made from patterns
  int jobs = 1;
  std::string artRoot = "/usr/share/openclipart";
  std::string contactSheet;   // optional PNG of a few stages
  // The stage screen document, whose buttons and bar the pieces keep clear of; empty or
  // unreadable: a fallback area (with a warning when a named file cannot be read).
  std::string stageScreen;
  std::string ffmpeg = "ffmpeg";
  bool progress = false;
  bool videos = true;
};

struct GenerateReport {
  int pictures = 0, episodes = 0, tracks = 0, effects = 0, videos = 0;
  double seconds = 0;
};

// Answers false with *error set when the build cannot finish (missing art package, ffmpeg
// failure, unwritable folder); everything written so far stays.
bool Generate(const GenerateOptions& options, GenerateReport* report, std::string* error);

}  // namespace Contentgen
