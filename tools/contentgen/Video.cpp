#include "contentgen/Video.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "platform/core/Log.h"

extern char** environ;

namespace Contentgen {
namespace {

// The strip the camera travels along: every picture scaled to a common height, side by side,
// each fading into the next over an overlap so the camera never crosses a hard seam.
Image Panorama(const std::vector<Image>& pictures, int height) {
  std::vector<double> scales, widths;
  for (const auto& p : pictures) {
    scales.push_back(static_cast<double>(height) / p.Height());
    widths.push_back(std::round(p.Width() * scales.back()));
  }
  const double overlap = std::round(height * 0.35);
  double width = 0;
  for (size_t i = 0; i < widths.size(); ++i) width += widths[i] - (i > 0 ? overlap : 0);
  Image strip(std::max(1, static_cast<int>(width)), height);
  cairo_surface_t* s = strip.Surface();
  cairo_t* cr = cairo_create(s);
  double x = 0;
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (i > 0) x -= overlap;
    cairo_surface_t* src = pictures[i].SourceSurface();
    // The picture as a pattern placed by its own matrix, so the mask below stays in strip space.
    cairo_pattern_t* pic = cairo_pattern_create_for_surface(src);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 1 / scales[i], 1 / scales[i]);
    cairo_matrix_translate(&m, -x, 0);
    cairo_pattern_set_matrix(pic, &m);
    cairo_pattern_set_filter(pic, CAIRO_FILTER_GOOD);
    cairo_set_source(cr, pic);
    cairo_pattern_destroy(pic);
    // Fully opaque except over the overlap with the picture before, where it ramps in.
    cairo_pattern_t* ramp = cairo_pattern_create_linear(x, 0, x + overlap, 0);
    cairo_pattern_add_color_stop_rgba(ramp, 0, 0, 0, 0, i > 0 ? 0.0 : 1.0);
    cairo_pattern_add_color_stop_rgba(ramp, 1, 0, 0, 0, 1);
    cairo_mask(cr, ramp);
    cairo_pattern_destroy(ramp);
    cairo_surface_destroy(src);
    x += widths[i];
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return strip;
}

double Smooth(double t) { return t * t * (3 - 2 * t); }

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool EncodeIntroVideo(const VideoRequest& req) {
  if (req.pictures.empty()) {
    Engine::Log::Error(fmt::format("contentgen: no pictures for the video {}", req.outPath));
    return false;
  }
  const int frames = std::max(1, static_cast<int>(std::lround(req.seconds * req.fps)));
  const double dur = static_cast<double>(frames) / req.fps;
  const double fadeOut = std::min(1.5, dur / 3);
  // Two encoder threads a video, whatever --jobs says: x264's bytes depend on its thread count,
  // and a pack with a few long videos would otherwise wait on one core for each.
  std::vector<std::string> args = {req.ffmpeg, "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                   "-f", "rawvideo", "-pix_fmt", "bgra", "-s", fmt::format("{}x{}", req.width, req.height),
                                   "-r", std::to_string(req.fps), "-i", "pipe:0",
                                   "-stream_loop", "-1", "-i", req.musicPath,
                                   "-map", "0:v", "-map", "1:a",
                                   "-c:v", "libx264", "-preset", "veryfast", "-crf", "24", "-pix_fmt", "yuv420p",
                                   "-g", std::to_string(req.fps * 2), "-threads", "2",
                                   "-c:a", "aac", "-b:a", "96k", "-ac", "2", "-ar", "44100",
                                   "-af", fmt::format("afade=t=in:d=0.8,afade=t=out:st={:.3f}:d={:.3f}", dur - fadeOut, fadeOut),
                                   "-t", fmt::format("{:.3f}", dur),
                                   "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
                                   "-map_metadata", "-1", "-movflags", "+faststart", req.outPath};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Close-on-exec on both ends: a second encoder started by another job must not inherit this
  // pipe, or this ffmpeg would never see the end of its input.
  int pipeFd[2];
  if (::pipe2(pipeFd, O_CLOEXEC) != 0) {
    Engine::Log::Error(fmt::format("contentgen: cannot open a pipe to ffmpeg: {}", std::strerror(errno)));
    return false;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, pipeFd[0], STDIN_FILENO);  // the copy on 0 stays open
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, req.ffmpeg.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(pipeFd[0]);
  if (rc != 0) {
    ::close(pipeFd[1]);
    Engine::Log::Error(fmt::format("contentgen: cannot start {} ({}): install the Debian package ffmpeg", req.ffmpeg,
                                   std::strerror(rc)));
    return false;
  }

  // The camera: over the strip from one end to the other, slightly zoomed in and drifting.
  const Image strip = Panorama(req.pictures, static_cast<int>(req.height * 1.12));
  Image frame(req.width, req.height);
  bool ok = true;
  for (int f = 0; f < frames && ok; ++f) {
    double t = frames > 1 ? static_cast<double>(f) / (frames - 1) : 0;
    double zoom = 1.0 + 0.06 * std::sin(t * 3.14159);
    double viewW = req.width / zoom, viewH = req.height / zoom;
    double x = Smooth(t) * std::max(0.0, strip.Width() - viewW);
    double y = (strip.Height() - viewH) * (0.5 + 0.4 * std::sin(t * 6.28318));
    cairo_surface_t* s = frame.Surface();
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, zoom, zoom);
    cairo_surface_t* src = strip.SourceSurface();
    cairo_set_source_surface(cr, src, -x, -y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    double time = f / static_cast<double>(req.fps);
    double fade = std::min({1.0, time / 0.8, (dur - time) / fadeOut});
    cairo_paint_with_alpha(cr, std::clamp(fade, 0.0, 1.0));
    cairo_surface_destroy(src);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    ok = WriteAll(pipeFd[1], frame.Data(), static_cast<size_t>(req.width) * static_cast<size_t>(req.height) * 4);
  }
  ::close(pipeFd[1]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Engine::Log::Error(fmt::format("contentgen: ffmpeg failed to encode {} (exit status {})", req.outPath,
                                   WIFEXITED(status) ? WEXITSTATUS(status) : -1));
    return false;
  }
  return true;
}

}  // namespace Contentgen
