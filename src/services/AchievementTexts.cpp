/*
 * Each text is a string-table pattern looked up by id and filled in at run time through Format.
 * Name tries the episode's own title first, and UnlockedOn puts the result of Date into a second
 * pattern.
 */
#include "services/AchievementTexts.h"

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "data/WLStringIds.h"
#include "frame/WLDebug.h"
#include "platform/device/LocalTime.h"
#include "player/AccountProperties.h"

namespace WenloSoft::AchievementTexts {

namespace {

// A missing row gives an empty text, which Name tests for before using a title.
std::string LocalString(int32_t id) {
  const WLData_stringtableRow* row = WLDataManager::Instance().GetstringtableRow(id);
  return row ? row->GetLocalString() : std::string{};
}

// The pattern with its arguments; a pattern from the table that does not format is logged and
// answered with `fallback`.
template <class... Args>
std::string Format(int32_t id, const std::string& fallback, const Args&... args) {
  const std::string pattern = LocalString(id);
  try {
    // The pattern is known only at run time, so fmt::runtime is needed and mistakes surface as
    // format_error. A pattern asking for {3} when given three arguments throws, because they are
    // numbered from 0.
    return fmt::format(fmt::runtime(pattern), args...);
  } catch (const fmt::format_error& error) {
    WLDebug::LogError(
        fmt::format("AchievementTexts: string {} \"{}\" does not format ({})", id, pattern, error.what()));
    return fallback;
  }
}

}  // namespace

std::string Name(int32_t number) {
  // A coming-soon episode is never looked up, so its title does not show; it gets the numbered
  // name instead.
  const WLData_episodeRow* episode =
      AccountProperties::IsComingSoon(number) ? nullptr : WLDataManager::Instance().GetepisodeRow(number);
  if (episode && episode->episode_text_title != WLDataManager::EMPTY) {
    std::string title = LocalString(episode->episode_text_title);
    if (!title.empty()) return title;
  }
  return Format(WLStringIds::EPISODE_NUMBER, fmt::format("Episode {}", number), number);
}

std::string Goal(int32_t number) {
  return Format(WLStringIds::ACHIEVEMENT_GOAL, fmt::format("Episode {}", number), number);
}

std::string Date(int year, int month, int day) {
  // The argument order is fixed as year, month, day, and each language picks its own by index:
  // "{1}/{2}/{0}" turns 2026, 12, 24 into 12/24/2026.
  return Format(WLStringIds::DATE_PATTERN, fmt::format("{:04}-{:02}-{:02}", year, month, day), year, month,
                day);
}

std::string UnlockedOn(int64_t unixMillis) {
  const Engine::LocalDateTime when = Engine::LocalTime::FromUnixMillis(unixMillis);
  const std::string date = Date(when.year, when.month, when.day);
  // The finished date is also the fallback, so a broken sentence pattern still shows when the
  // unlock happened.
  return Format(WLStringIds::ACHIEVEMENT_UNLOCKED, date, date);
}

std::string Locked() {
  return LocalString(WLStringIds::ACHIEVEMENT_LOCKED);
}

std::string Count(int unlocked, int total) {
  return Format(WLStringIds::ACHIEVEMENT_COUNT, fmt::format("{} / {}", unlocked, total), unlocked, total);
}

}  // namespace WenloSoft::AchievementTexts
