// Episode intro videos: a camera moving slowly across the episode's coloured pictures, with a
// fade in and out and the music bed under it, encoded to H.264 + AAC in an MP4 by Debian's
// ffmpeg program. ffmpeg is started with posix_spawn and its arguments directly (no shell);
// frames go to it through a pipe. Flags are fixed (one thread, bit-exact muxing, no metadata)
// so the same input gives the same bytes.
#pragma once

#include <string>
#include <vector>

#include "contentgen/Image.h"

namespace Contentgen {

struct VideoRequest {
  std::vector<Image> pictures;  // the episode's pictures, in order
  std::string musicPath;        // an audio file for the bed (looped when shorter)
  std::string outPath;          // .mp4
  int width = 1280, height = 720, fps = 24;
  double seconds = 24;
  std::string ffmpeg = "ffmpeg";  // program name or path
};

// Answers false with a log line naming the fault (ffmpeg missing, encoder error).
bool EncodeIntroVideo(const VideoRequest& request);

}  // namespace Contentgen
