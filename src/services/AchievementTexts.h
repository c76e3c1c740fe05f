// The words of the achievements screen in the current language: an achievement's name (its
// episode's title where the episode is playable, else "Episode {0}"), its goal, and its unlock
// date written by the language's own date pattern. Patterns come from the string table, so a
// pattern that does not format falls back to the ISO date ("2026-12-24") with a log line.
// Main thread only (reads the tables and the current language).
#pragma once

#include <cstdint>
#include <string>

namespace WenloSoft::AchievementTexts {

std::string Name(int32_t number);
std::string Goal(int32_t number);
// "Unlocked on 12/24/2026", "2026년 12월 24일 달성", ... for a moment of the Unix clock, in
// the device's time zone.
std::string UnlockedOn(int64_t unixMillis);
std::string Locked();
// "3 of 31 unlocked".
std::string Count(int unlocked, int total);
// The date alone, by the language's pattern.
std::string Date(int year, int month, int day);

}  // namespace WenloSoft::AchievementTexts
