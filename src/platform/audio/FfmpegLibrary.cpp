/*
 * Opens FFmpeg's libraries with dlopen and fills a table of function pointers from them, all or
 * nothing. LoadFfmpeg first opens every library, then looks up every function, and hands the table
 * over only when none is missing. Ffmpeg() runs this once for the process and keeps the outcome,
 * so callers need only test its pointer for null.
 */
#include "platform/audio/FfmpegLibrary.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <mutex>

#include "platform/core/Log.h"

namespace Engine {
namespace {

// The libraries opened are never closed, not even after a failure: FFmpeg's libraries set up
// tables of their own when loaded and are not made to be unloaded (the memory would be lost to
// an unmapped library). A failed load happens at most once per process.
struct Handles {
  void* avutil = nullptr;
  void* swresample = nullptr;
  void* swscale = nullptr;
  void* avcodec = nullptr;
  void* avformat = nullptr;
};

constexpr const char* kSkipped = "videos are skipped and WAV/MP3 sounds stay silent";

}  // namespace

FfmpegSonames BuiltFfmpegSonames() {
  return {fmt::format("libavutil.so.{}", LIBAVUTIL_VERSION_MAJOR),
          fmt::format("libswresample.so.{}", LIBSWRESAMPLE_VERSION_MAJOR),
          fmt::format("libswscale.so.{}", LIBSWSCALE_VERSION_MAJOR),
          fmt::format("libavcodec.so.{}", LIBAVCODEC_VERSION_MAJOR),
          fmt::format("libavformat.so.{}", LIBAVFORMAT_VERSION_MAJOR)};
}

bool LoadFfmpeg(const FfmpegSonames& names, FfmpegApi& api) {
  // Cleared first, so that a failed load cannot leave pointers from an earlier one.
  api = FfmpegApi{};
  Handles handles;
  const std::pair<void**, const std::string*> order[] = {{&handles.avutil, &names.avutil},
                                                         {&handles.swresample, &names.swresample},
                                                         {&handles.swscale, &names.swscale},
                                                         {&handles.avcodec, &names.avcodec},
                                                         {&handles.avformat, &names.avformat}};
  for (const auto& [handle, name] : order) {
    *handle = dlopen(name->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!*handle) {
      const char* reason = dlerror();
      // dlerror may answer null; the library's name then stands in for the reason.
      Log::Error(fmt::format("FFmpeg could not be loaded: {}; {}", reason ? reason : *name, kSkipped));
      return false;
    }
  }
  // Filled apart from api, which stays empty until every function is found.
  FfmpegApi loaded;
  std::string missing;
// Expanded once per listed function; decltype gives each pointer the type its header declares.
// Only the first missing name is kept, for a single error line.
#define TUFFLE_FFMPEG_RESOLVE(library, function)                                                \
  loaded.function = reinterpret_cast<decltype(&::function)>(dlsym(handles.library, #function)); \
  if (!loaded.function && missing.empty()) missing = fmt::format("{} in {}", #function, names.library);
  TUFFLE_FFMPEG_FUNCTIONS(TUFFLE_FFMPEG_RESOLVE)
#undef TUFFLE_FFMPEG_RESOLVE
  if (!missing.empty()) {
    Log::Error(fmt::format("FFmpeg could not be loaded: no {}; {}", missing, kSkipped));
    return false;
  }
  loaded.av_log_set_level(AV_LOG_FATAL);
  api = loaded;
  return true;
}

const FfmpegApi* Ffmpeg() {
  static FfmpegApi api;
  // The initialiser of a local static runs once even when several threads arrive together; the
  // others wait for it. The table is declared before it because the load writes into it.
  static const bool loaded = LoadFfmpeg(BuiltFfmpegSonames(), api);
  return loaded ? &api : nullptr;
}

std::string FfmpegError(const FfmpegApi& av, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av.av_strerror(code, text, sizeof(text));
  return text;
}

}  // namespace Engine
