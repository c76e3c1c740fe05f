// LocalTime: the device's local calendar date and time (the lobby's game clock, the date widget,
// the played time of a saved game). Tests and the debug tools shift the clock by an offset or
// fix it to one value. Thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

struct LocalDateTime {
  int year = 1;
  int month = 1;        // 1 to 12
  int day = 1;          // 1 to 31
  int hour = 0;         // 0 to 23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int weekday = 1;      // 0 Sunday to 6 Saturday
  int utcOffsetSeconds = 0;

  // Time since local midnight.
  std::chrono::milliseconds TimeOfDay() const;
  // "2026-12-23T12:04:14.123+09:00"
  std::string ToIso8601() const;
  bool operator==(const LocalDateTime&) const = default;
};

namespace LocalTime {
// The local date and time now: the fixed value when one is set, else the system clock plus the
// offset, in the system's time zone.
LocalDateTime Now();
// Milliseconds since 1970-01-01 UTC of the (offset) clock; the fixed value does not apply here.
int64_t NowUnixMillis();
// A moment of the Unix clock in the system's time zone.
LocalDateTime FromUnixMillis(int64_t millis);
void SetOffset(std::chrono::milliseconds offset);
void SetFixed(std::optional<LocalDateTime> value);
}  // namespace LocalTime

}  // namespace Engine
