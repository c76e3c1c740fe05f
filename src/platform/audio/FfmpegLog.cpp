/*
 * Sets FFmpeg's process-wide log level once, whichever thread calls first.
 */
#include "platform/audio/FfmpegLog.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace Engine {

void QuietFfmpegLog() {
  static std::once_flag once;
  // Fatal and panic messages still pass this level.
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

}  // namespace Engine
