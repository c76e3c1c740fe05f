/*
 * Converts between the device's broken-down local time and a chrono local time point, so that the
 * C++20 calendar does the date arithmetic. ToLocal and FromLocal are the two directions:
 * AddMilliseconds and DateLine make the round trip, ToMilliseconds needs only the first half, and
 * TimeLine prints the fields directly. The UTC offset takes no part in the arithmetic and is
 * merely carried along.
 */
#include "player/DateText.h"

#include <array>

#include <fmt/format.h>

namespace WenloSoft::DateText {

namespace {

using namespace std::chrono;
using LocalMillis = local_time<milliseconds>;

LocalMillis ToLocal(const Engine::LocalDateTime& t) {
  // Starts from the first of the month and adds the day as a duration, so a day past the month's
  // end rolls over: April 31 is April 1 plus 30 days, May 1. The month itself must be 1 to 12.
  const local_days day{year{t.year} / month{static_cast<unsigned>(t.month)} / 1};
  return day + days{t.day - 1} + hours{t.hour} + minutes{t.minute} + seconds{t.second} +
         milliseconds{t.millisecond};
}

Engine::LocalDateTime FromLocal(LocalMillis t, int utcOffsetSeconds) {
  // floor goes to the earlier midnight, also before 1970, so the clock part below is never
  // negative.
  const local_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> clock{t - day};
  Engine::LocalDateTime out;
  out.year = static_cast<int>(ymd.year());
  out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  out.hour = static_cast<int>(clock.hours().count());
  out.minute = static_cast<int>(clock.minutes().count());
  out.second = static_cast<int>(clock.seconds().count());
  out.millisecond = static_cast<int>(clock.subseconds().count());
  // c_encoding counts from Sunday as 0, the order of kWeekdays.
  out.weekday = static_cast<int>(weekday{day}.c_encoding());
  out.utcOffsetSeconds = utcOffsetSeconds;
  return out;
}

constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};

}  // namespace

Engine::LocalDateTime AddMilliseconds(const Engine::LocalDateTime& time, int64_t milliseconds_) {
  return FromLocal(ToLocal(time) + milliseconds{milliseconds_}, time.utcOffsetSeconds);
}

int64_t ToMilliseconds(const Engine::LocalDateTime& time) {
  constexpr Engine::LocalDateTime kMinimum{};
  return (ToLocal(time) - ToLocal(kMinimum)).count();
}

std::string TimeLine(const Engine::LocalDateTime& time) {
  return fmt::format("{:02}:{:02}", time.hour, time.minute);
}

std::string DateLine(const Engine::LocalDateTime& time) {
  // The names follow from the calendar date, so a weekday field that disagrees cannot show.
  const Engine::LocalDateTime normal = FromLocal(ToLocal(time), time.utcOffsetSeconds);
  // FromLocal yields weekdays 0 to 6 and months 1 to 12, so both indexes stay inside the tables.
  return fmt::format("{}, {} {}", kWeekdays[static_cast<size_t>(normal.weekday)],
                     kMonths[static_cast<size_t>(normal.month - 1)], normal.day);
}

}  // namespace WenloSoft::DateText
