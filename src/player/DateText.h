// Calendar helpers of the game clock and the date widget: whole-second arithmetic on local
// dates and times, and the two date widget lines ("07:05", "Friday, December 18").
#pragma once

#include <chrono>
#include <string>

#include "platform/device/LocalTime.h"

namespace WenloSoft::DateText {

// The date and time moved by a number of milliseconds, across days, months and years; the
// weekday follows. The UTC offset is kept.
Engine::LocalDateTime AddMilliseconds(const Engine::LocalDateTime& time, int64_t milliseconds);
// Milliseconds since 0001-01-01 00:00 of the same local calendar (for ordering two times).
int64_t ToMilliseconds(const Engine::LocalDateTime& time);

// "HH:mm", the hour 0 to 23.
std::string TimeLine(const Engine::LocalDateTime& time);
// "{weekday}, {month} {day}" in English, the day without a leading zero.
std::string DateLine(const Engine::LocalDateTime& time);

}  // namespace WenloSoft::DateText
