/*
 * Turns the Unix clock into local calendar fields. Now() answers the fixed value if there is one,
 * else it passes NowUnixMillis(), which adds the offset, through FromUnixMillis(). The offset is
 * an atomic, while the fixed value is a larger struct and needs its mutex.
 */
#include "platform/device/LocalTime.h"

#include <atomic>
#include <ctime>
#include <mutex>

#include <fmt/format.h>

namespace Engine {
namespace {

std::atomic<int64_t> g_offsetMillis{0};
std::mutex g_fixedMutex;
std::optional<LocalDateTime> g_fixed;

// Division that rounds down, where C++ rounds toward zero: -1 / 1000 gives 0 here less 1, so -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::chrono::milliseconds LocalDateTime::TimeOfDay() const {
  return std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second) +
         std::chrono::milliseconds(millisecond);
}

std::string LocalDateTime::ToIso8601() const {
  int offsetMinutes = utcOffsetSeconds / 60;
  char sign = offsetMinutes < 0 ? '-' : '+';
  // The sign is already taken, so the parts print as positive: -12600 seconds is -210 minutes,
  // written "-03:30".
  if (offsetMinutes < 0) offsetMinutes = -offsetMinutes;
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}{:02}:{:02}", year, month, day, hour, minute, second,
                     millisecond, sign, offsetMinutes / 60, offsetMinutes % 60);
}

namespace LocalTime {

int64_t NowUnixMillis() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + g_offsetMillis.load();
}

LocalDateTime FromUnixMillis(int64_t millis) {
  std::time_t seconds = static_cast<std::time_t>(FloorDiv(millis, 1000));
  std::tm local{};
  localtime_r(&seconds, &local);
  LocalDateTime out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec;
  // Stays within 0 to 999 before 1970 too, thanks to FloorDiv: for millis -1, seconds is -1 and
  // this is -1 + 1000 = 999.
  out.millisecond = static_cast<int>(millis - static_cast<int64_t>(seconds) * 1000);
  out.weekday = local.tm_wday;
  out.utcOffsetSeconds = static_cast<int>(local.tm_gmtoff);
  return out;
}

LocalDateTime Now() {
  {
    std::lock_guard lock(g_fixedMutex);
    if (g_fixed) return *g_fixed;
  }
  return FromUnixMillis(NowUnixMillis());
}

void SetOffset(std::chrono::milliseconds offset) { g_offsetMillis.store(offset.count()); }

void SetFixed(std::optional<LocalDateTime> value) {
  std::lock_guard lock(g_fixedMutex);
  g_fixed = value;
}

}  // namespace LocalTime
}  // namespace Engine
