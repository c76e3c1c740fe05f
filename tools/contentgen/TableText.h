// Texts of the derived tables in all eleven languages of the string table, in its column order
// (kor, en, jp, zh_hans, zh_hant, vi, pt, idn, es, ru, tr): episode titles with the episode
// number in each language's own way of counting chapters, descriptions, story texts after a
// stage and the intro-video subtitle lines, made from patterns per episode theme.
// Used by the table derivation (Tables.cpp).
#pragma once

#include <array>
#include <string>

namespace Contentgen {

constexpr int kLanguageCount = 11;
using LocalText = std::array<std::string, kLanguageCount>;
extern const std::array<const char*, kLanguageCount> kLanguageColumns;

LocalText EpisodeTitleText(int episode, int theme);
LocalText EpisodeDescText(int theme);
LocalText EpisodeSecondLineText(int episode);
LocalText StoryTitleText(int theme, int scene);
LocalText StoryText(int variant);
LocalText SubtitleText(int theme, int line);  // line 0..3
constexpr int kSubtitleLines = 4;

// Chinese numerals for 1..9999 ("十二" for 12), used by the Japanese and Chinese titles.
std::string CjkNumber(int n);

}  // namespace Contentgen
