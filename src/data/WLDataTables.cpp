/*
 * Adds what some tables need beyond plain rows: a level's episode and its place there, derived row
 * data, links from stages to image sets, and cached subtitle lines. The links and the cache hold
 * pointers into the row vectors, so the rows must be loaded before either is built and must stay
 * put afterwards.
 */
#include "data/WLDataTables.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/DataSeams.h"

namespace WenloSoft {

const WLData_episodeRow* WLData_episode::GetEpisodeRowByLevel(int32_t level) const {
  for (const auto& row : Rows())
    if (row.start_level <= level && level <= row.end_level) return &row;
  return nullptr;
}

int32_t WLData_episode::GetEpisodeByLevel(int32_t level) const {
  const WLData_episodeRow* row = GetEpisodeRowByLevel(level);
  return row ? row->id : 1;
}

int32_t WLData_episode::GetEpisodeLastClearLevelByLevel(int32_t level,
                                                        const CallerLocation& caller) const {
  const int32_t episode = GetEpisodeByLevel(std::min(level, LAST_LEVEL_OF_GAME));
  const WLData_episodeRow* row = Get(episode, caller);
  if (!row) return 1;
  // The place uses the uncapped level; the clamp keeps it inside the episode.
  const int64_t count = std::max<int64_t>(1, int64_t{row->end_level} - row->start_level + 1);
  // In an episode of levels 21 to 40, level 25 has place 5. With 265 to 288, level 300 gives 36,
  // which is clamped to 24. The 64-bit sums cannot overflow.
  const int64_t place = int64_t{level} - row->start_level + 1;
  return static_cast<int32_t>(std::clamp<int64_t>(place, 1, count));
}

void WLData_imgsetH::Init() {
  for (auto& row : MutableRows()) row.InitData();
}

void WLData_stageH::SetReference(const WLData_imgsetH& imgsetH) {
  // Get reads the id dictionary, so imgsetH must have been through Reflection first; otherwise
  // every reference is null.
  for (auto& row : MutableRows()) row.imgset_id_ref = imgsetH.Get(row.imgset_id);
}

void WLData_stageH::Init() {
  for (auto& row : MutableRows()) {
    if (!row.InitData())
      DataLog::Error(fmt::format(
          "stageH.json row id = {}: diff_count_1 \"{}\" is neither \"-999\" nor goal_mix; the stage has no mix",
          row.id, row.diff_count_1));
  }
}

const std::vector<const WLData_subtitleRow*>& WLData_subtitle::GetSubtitles(int32_t episode) const {
  auto it = _dicSubtitleCache.find(episode);
  if (it != _dicSubtitleCache.end()) return it->second;
  std::vector<const WLData_subtitleRow*> lines;
  for (const auto& row : Rows())
    if (row.episode == episode) lines.push_back(&row);
  // An episode without lines is cached as an empty list. Later insertions leave the returned
  // reference valid, because unordered_map does not move its elements.
  return _dicSubtitleCache.emplace(episode, std::move(lines)).first->second;
}

}  // namespace WenloSoft
