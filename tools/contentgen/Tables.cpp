/*
 * Builds the game's JSON tables, loads and writes them, and turns them into a plan of the
 * pictures, movies and music they name. SynthesizeTables and DeriveFull both end in Grow, which
 * numbers levels from 1 upward, keeps what its base set already has and makes the rest; DeriveTiny
 * cuts a set down instead. Rows refer to each other by number: an episode to a range of levels, a
 * stage to an image set, and both episodes and image sets to string ids. The last episode row
 * stands for "coming soon" and has no playable levels, a rule that Grow, DeriveTiny and PlanFrom
 * share.
 */
#include "contentgen/Tables.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include <fmt/format.h>

#include "contentgen/Files.h"
#include "contentgen/TableText.h"
#include "platform/core/Log.h"

namespace Contentgen {

using Engine::Json::Value;

// Each name serves three times: as the file name, as the key in TableSet::docs and inside the
// "list<name>Row" member that holds the rows. LoadTables requires all of them to be present.
const std::array<const char*, 8> kTableNames = {"common", "episode", "imgsetH", "stageH", "music", "subtitle", "stringtable", "share"};

// Creates the document and its row array when they are absent or of the wrong type, so callers can
// push rows into a fresh TableSet straight away. The reference is to the stored array, not a copy.
Value& TableSet::Rows(const std::string& name) {
  Value& doc = docs[name];
  if (!doc.is_object()) doc = Value::object();
  Value& rows = doc["list" + name + "Row"];
  if (!rows.is_array()) rows = Value::array();
  return rows;
}

// The const form cannot create anything, so a missing table reads as an empty array; the static
// value keeps the returned reference valid.
const Value& TableSet::Rows(const std::string& name) const {
  static const Value empty = Value::array();
  auto it = docs.find(name);
  if (it == docs.end()) return empty;
  auto r = it->second.find("list" + name + "Row");
  return r != it->second.end() && r->is_array() ? *r : empty;
}

// A missing member and one that is not a whole number both give the fallback, so callers cannot
// tell the two apart.
int RowInt(const Value& row, const char* member, int fallback) {
  auto it = row.find(member);
  if (it == row.end()) return fallback;
  auto v = Engine::Json::ToWholeNumber(*it);
  return v ? static_cast<int>(*v) : fallback;
}

std::string RowText(const Value& row, const char* member) {
  auto it = row.find(member);
  return it == row.end() ? std::string() : Engine::Json::ToText(*it);
}

// Stops at the first table that fails and returns nothing rather than a partial set. error must
// not be null, since it is written without a check.
std::optional<TableSet> LoadTables(const std::string& dir, std::string* error) {
  TableSet set;
  for (const char* name : kTableNames) {
    const std::string path = dir + "/" + name + ".json";
    auto text = ReadText(path);
    if (!text) {
      *error = fmt::format("table {} is missing ({})", name, path);
      return std::nullopt;
    }
    Engine::Json::ParseError pe;
    auto doc = Engine::Json::Parse(*text, &pe);
    if (!doc || !doc->is_object()) {
      *error = fmt::format("table {} does not parse: {}", path, doc ? "not an object" : pe.ToString());
      return std::nullopt;
    }
    auto rows = doc->find(std::string("list") + name + "Row");
    if (rows == doc->end() || !rows->is_array()) {
      *error = fmt::format("table {} has no list{}Row array", path, name);
      return std::nullopt;
    }
    // Rows are later searched by member name, so a row of another type is refused here. The loop
    // has to finish before doc is moved into the set, because rows points into it.
    for (const auto& r : *rows)
      if (!r.is_object()) {
        *error = fmt::format("table {} holds a row that is not an object", path);
        return std::nullopt;
      }
    set.docs[name] = std::move(*doc);
  }
  return set;
}

// Writes a fresh document holding only the row array, so other top-level members of a loaded file
// are not carried over. A table the set lacks is written with an empty list. On failure, files
// written earlier stay on disk.
bool WriteTables(const TableSet& tables, const std::string& dir) {
  if (!MakeDirs(dir)) return false;
  for (const char* name : kTableNames) {
    Value doc = Value::object();
    doc[std::string("list") + name + "Row"] = tables.Rows(name);
    if (!WriteText(dir + "/" + name + ".json", Engine::Json::Write(doc))) return false;
  }
  return true;
}

namespace {

// Hands out new string ids above every story string (the 90000 block is the system's own).
class StringIds {
 public:
  // Starts the counter just above the highest id below 90000, so one row with id 12008 makes 12009
  // the next id. Only rows present at this moment are counted.
  explicit StringIds(TableSet& t) : _t(t) {
    for (const auto& r : t.Rows("stringtable")) {
      int id = RowInt(r, "id");
      if (id < 90000) _next = std::max(_next, id + 1);
    }
  }
  // Adds a row under `wanted` when that id is free (the table's own numbering scheme), else
  // under the next free id.
  int Add(const LocalText& text, int wanted = 0) {
    for (const auto& r : _t.Rows("stringtable"))
      if (wanted > 0 && RowInt(r, "id") == wanted) wanted = 0;
    Value row = Value::object();
    int id = wanted > 0 ? wanted : _next++;
    // A wanted id can lie ahead of the counter, so the counter jumps past it. Taking 20011 while
    // _next is 12009 moves _next to 20012; otherwise a later automatic id could reach 20011 again.
    if (id >= _next && id < 90000) _next = id + 1;
    row["id"] = id;
    for (int l = 0; l < kLanguageCount; ++l) row[kLanguageColumns[static_cast<size_t>(l)]] = text[static_cast<size_t>(l)];
    _t.Rows("stringtable").push_back(std::move(row));
    return id;
  }

 private:
  TableSet& _t;
  int _next = 1;
};

// Difficulty mix of a level as the stage table writes it: "goal_mix", mix = easy*100+hard*10+vh.
// The count grows over the game and eases at the start of each episode.
std::string DiffCount(int level, int totalLevels, int posInEpisode, int episodeLength) {
  double t = totalLevels > 1 ? static_cast<double>(level - 1) / (totalLevels - 1) : 0;
  double inEp = episodeLength > 1 ? static_cast<double>(posInEpisode) / (episodeLength - 1) : 0;
  int total = std::clamp(4 + static_cast<int>(std::lround(6 * std::pow(t, 0.8) + 2 * inEp)), 4, 12);
  int vh = t < 0.25 ? 0 : (t < 0.65 || inEp < 0.5) ? 1 : 2;
  // The caps of 8 keep hard and easy to one decimal digit each, so the packed mix can be split
  // again. Because clamping can change the sum, the goal is added up anew from the parts.
  int hard = std::min(8, static_cast<int>(std::lround(total * (0.15 + 0.35 * t + 0.1 * inEp))));
  int easy = std::clamp(total - hard - vh, 1, 8);
  return fmt::format("{}_{}", easy + hard + vh, easy * 100 + hard * 10 + vh);
}

// Starts from a copy of the template so that columns not set here keep their values, then
// overwrites what belongs to this stage. Without a usable template the basic columns are filled
// with 0, and mission_id with 1.
Value StageRow(const Value& tmpl, int id, int imgset, const std::string& diff, int episodeMark, int giftMark) {
  Value row = tmpl.is_object() ? tmpl : Value::object();
  if (!tmpl.is_object() || row.empty()) {
    for (const char* m : {"mission_id", "goal_count", "total_time", "img_time", "minus_time"}) row[m] = 0;
    row["mission_id"] = 1;
  }
  row["id"] = id;
  row["imgset_id"] = imgset;
  row["diff_count_1"] = diff;
  for (int i = 2; i <= 15; ++i) row[fmt::format("diff_count_{}", i)] = "-999";
  if (!row.contains("ingame_tutorial")) row["ingame_tutorial"] = kEmpty;
  row["episode"] = episodeMark;
  row["clear_gift_id"] = giftMark;
  // A count copied from the template wins; only a row without one gets 1 or kEmpty, depending on
  // the gift mark.
  if (!row.contains("clear_gift_count")) row["clear_gift_count"] = giftMark == kEmpty ? kEmpty : 1;
  for (const char* m : {"star1_cutline", "star2_cutline", "star3_cutline"})
    if (!row.contains(m)) row[m] = kEmpty;
  return row;
}

// Writes all fifteen image slots, with kEmpty in those beyond the list, so a reader finds each
// column present. Pictures after the fifteenth are not stored.
Value ImgsetRow(int id, const std::vector<int>& pictures, int afterTitle, int afterText) {
  Value row = Value::object();
  row["id"] = id;
  for (int i = 1; i <= 15; ++i)
    row[fmt::format("image_{}", i)] = i <= static_cast<int>(pictures.size()) ? pictures[static_cast<size_t>(i - 1)] : kEmpty;
  row["after_text_title"] = afterTitle;
  row["after_text"] = afterText;
  row["gellery_order"] = id;
  row["gallery_thumbnail"] = fmt::format("gallery_{}", id);
  return row;
}

// title, text and textEng are string table ids. An empty wallpaper or intro is stored as "-999",
// which Checked turns back into an empty name when the plan is made.
Value EpisodeRow(int id, int start, int end, int title, int text, int textEng, const std::string& wallpaper,
                 const std::string& intro) {
  Value row = Value::object();
  row["id"] = id;
  row["start_level"] = start;
  row["end_level"] = end;
  row["episode_text_title"] = title;
  row["episode_text"] = text;
  row["episode_text_eng"] = textEng;
  row["episode_img"] = fmt::format("episode_{}", id);
  row["wallpaper"] = wallpaper;
  row["wallpaper_thumbnail"] = wallpaper.empty() ? std::string("-999") : wallpaper + "_thumb";
  row["intro_movie"] = intro.empty() ? std::string("-999") : intro;
  row["intro_movie_thumbnail"] = intro.empty() ? std::string("-999") : intro + "_thumb";
  if (wallpaper.empty()) row["wallpaper"] = "-999";
  return row;
}

void AddSubtitles(TableSet& t, StringIds& ids, int episode, int theme) {
  int nextId = 1;
  // Numbering continues after the rows already in the table, so subtitles that Grow copied from
  // the base keep their ids without clashes.
  for (const auto& r : t.Rows("subtitle")) nextId = std::max(nextId, RowInt(r, "id") + 1);
  for (int line = 0; line < kSubtitleLines; ++line) {
    Value row = Value::object();
    row["id"] = nextId++;
    row["episode"] = episode;
    row["sub_appear_time"] = 10 + line * 55;  // tenths of a second: 1.0 s, 6.5 s, 12 s, 17.5 s
    // Each line stays 4.5 s and ends one second before the next begins: the first runs from 1.0 s
    // to 5.5 s, the second starts at 6.5 s. The last one ends at 22.0 s.
    row["sub_remain_time"] = 45;
    row["sub_string"] = ids.Add(SubtitleText(theme, line), 50000 + 100 * episode + line + 1);
    t.Rows("subtitle").push_back(std::move(row));
  }
}

// Returns 0 when no image set names a picture, so numbering in a new set of tables starts at 1.
int MaxPicture(const TableSet& t) {
  int m = 0;
  for (const auto& r : t.Rows("imgsetH"))
    for (int i = 1; i <= 15; ++i) m = std::max(m, RowInt(r, fmt::format("image_{}", i).c_str(), kEmpty));
  return m;
}

// Returns the first row with this id, or null. The pointer is into the table itself, so the table
// must not change while it is in use.
const Value* FindRow(const TableSet& t, const char* table, int id) {
  for (const auto& r : t.Rows(table))
    if (RowInt(r, "id") == id) return &r;
  return nullptr;
}

// Builds episodes [1..counts.size()] plus the coming-soon row from patterns, keeping the rows of
// `base` for the episodes, stages and image sets it already has.
TableSet Grow(const TableSet& base, const std::vector<int>& counts, int secondPictureFrom) {
  TableSet t;
  for (const char* keep : {"common", "music", "stringtable", "share"}) t.Rows(keep) = base.Rows(keep);
  // Must come after the string table is copied, because the constructor reads the ids in use from
  // it.
  StringIds ids(t);
  const auto& baseEpisodes = base.Rows("episode");
  // The base's last episode row is its coming-soon row and is not counted as playable.
  const int basePlayable = std::max(0, static_cast<int>(baseEpisodes.size()) - 1);
  const int totalLevels = std::accumulate(counts.begin(), counts.end(), 0);
  const Value stageTemplate = base.Rows("stageH").empty() ? Value::object() : base.Rows("stageH")[0];
  // New pictures are numbered above all those of the base, so they cannot take the number of an
  // existing one.
  int nextPicture = MaxPicture(base) + 1;
  int level = 1;
  for (int e = 1; e <= static_cast<int>(counts.size()); ++e) {
    const int theme = (e - 1) % 8;
    // Levels are numbered without gaps over all episodes: with counts 9 and 9, episode 2 covers
    // levels 10 to 18.
    const int start = level, end = level + counts[static_cast<size_t>(e - 1)] - 1;
    Value row;
    int baseStart = kEmpty, baseEnd = kEmpty;
    if (e <= basePlayable) {
      baseStart = RowInt(baseEpisodes[static_cast<size_t>(e - 1)], "start_level", kEmpty);
      baseEnd = RowInt(baseEpisodes[static_cast<size_t>(e - 1)], "end_level", kEmpty);
      row = baseEpisodes[static_cast<size_t>(e - 1)];
      // The kept row gets the new range, since its episode may now have another length or start.
      // The old range stays in baseStart and baseEnd to find the base's stages.
      row["start_level"] = start;
      row["end_level"] = end;
      for (const auto& s : base.Rows("subtitle"))
        if (RowInt(s, "episode") == e) t.Rows("subtitle").push_back(s);
    } else {
      // String ids follow the tables' scheme: 20000 + 10e + 1..3 for an episode's texts.
      row = EpisodeRow(e, start, end, ids.Add(EpisodeTitleText(e, theme), 20000 + 10 * e + 1),
                       ids.Add(EpisodeDescText(theme), 20000 + 10 * e + 2), ids.Add(EpisodeSecondLineText(e), 20000 + 10 * e + 3),
                       fmt::format("wp_ep{:02}", e), fmt::format("movie_ep{:02}", e));
      AddSubtitles(t, ids, e, theme);
    }
    t.Rows("episode").push_back(row);
    for (int pos = 0; level <= end; ++level, ++pos) {
      // Stages and image sets the base has for this level are kept; the rest are made.
      const bool inBase = baseStart != kEmpty && baseStart + pos <= baseEnd;
      const Value* baseStage = inBase ? FindRow(base, "stageH", baseStart + pos) : nullptr;
      const Value* baseSet = baseStage ? FindRow(base, "imgsetH", RowInt(*baseStage, "imgset_id")) : nullptr;
      std::vector<int> pictures;
      int afterTitle = 0, afterText = 0;
      if (baseSet) {
        for (int i = 1; i <= 15; ++i) {
          int p = RowInt(*baseSet, fmt::format("image_{}", i).c_str(), kEmpty);
          if (p != kEmpty) pictures.push_back(p);
        }
        // These string ids stay valid because the base's string table was copied whole.
        afterTitle = RowInt(*baseSet, "after_text_title", kEmpty);
        afterText = RowInt(*baseSet, "after_text", kEmpty);
      }
      if (pictures.empty()) {
        pictures.push_back(nextPicture++);
        if (e >= secondPictureFrom) pictures.push_back(nextPicture++);
        // 30000 + 10k + 1..2 for stage k's story; its text is two lines.
        afterTitle = ids.Add(StoryTitleText(theme, pos + 1), 30000 + 10 * level + 1);
        // Two neighbouring variants give the story two different lines: level 5 takes texts 1 and
        // 2, level 7 takes 3 and 0.
        LocalText text = StoryText(level), second = StoryText(level + 1);
        for (size_t l = 0; l < text.size(); ++l) text[l] += "\n" + second[l];
        afterText = ids.Add(text, 30000 + 10 * level + 2);
      }
      t.Rows("imgsetH").push_back(ImgsetRow(level, pictures, afterTitle, afterText));
      const bool last = level == end;
      if (baseStage) {
        Value kept = *baseStage;  // the base's own difficulty and marks stay
        // Stage and image set both take the new level number as id, so a set that several base
        // stages shared becomes one copy per level.
        kept["id"] = level;
        kept["imgset_id"] = level;
        t.Rows("stageH").push_back(std::move(kept));
      } else {
        // Only the episode's last stage carries the episode number, and every fifth level carries
        // gift mark 1.
        t.Rows("stageH").push_back(StageRow(stageTemplate, level, level, DiffCount(level, totalLevels, pos, end - start + 1),
                                            last ? e : kEmpty, (level % 5 == 0) ? 1 : kEmpty));
      }
    }
  }
  // The coming-soon row: the base's own when it has one, with no playable levels.
  // It holds the level after the last, where a player who cleared everything stands.
  const int soonId = static_cast<int>(counts.size()) + 1;
  Value soon = baseEpisodes.empty() ? EpisodeRow(soonId, level, level, 0, 0, 0, "", "") : baseEpisodes.back();
  soon["id"] = soonId;
  soon["start_level"] = level;
  soon["end_level"] = level;
  if (baseEpisodes.empty()) {
    LocalText title = {"곧 찾아옵니다", "Coming soon", "近日公開", "敬请期待", "敬請期待", "Sắp ra mắt", "Em breve",
                       "Segera hadir", "Próximamente", "Скоро", "Yakında"};
    soon["episode_text_title"] = ids.Add(title);
  }
  t.Rows("episode").push_back(std::move(soon));
  return t;
}

}  // namespace

// Prepares a base with music, common, share and system texts but no episodes or stages, so Grow
// makes all of those from its patterns. playableEpisodes must not be negative, as it becomes a
// vector size.
TableSet SynthesizeTables(int playableEpisodes, int levelsPerEpisode, int musicTracks) {
  TableSet base;
  base.Rows("common").push_back(Value{{"id", 1}, {"key", "hint_cooldown"}, {"value", 30}});
  base.Rows("share").push_back(Value{{"id", 1}, {"store_address_aos", "https://play.google.com/store/apps/details?id=com.example.tuffle"},
                                     {"store_address_ios", "https://apps.apple.com/app/id000000000"}});
  // The episode-number pattern the level panel formats, and the system texts.
  StringIds ids(base);
  Value pattern = Value::object();
  // This row is pushed directly rather than through Add. The counter was made while the string
  // table was empty, so it still starts at 1 for the music texts.
  pattern["id"] = 12008;
  LocalText ep = {"에피소드 {0}", "Episode {0}", "エピソード{0}", "第{0}集", "第{0}集", "Tập {0}", "Episódio {0}",
                  "Episode {0}", "Episodio {0}", "Эпизод {0}", "Bölüm {0}"};
  for (int l = 0; l < kLanguageCount; ++l) pattern[kLanguageColumns[static_cast<size_t>(l)]] = ep[static_cast<size_t>(l)];
  base.Rows("stringtable").push_back(std::move(pattern));
  for (int m = 1; m <= musicTracks; ++m) {
    LocalText title, artist;
    for (int l = 0; l < kLanguageCount; ++l) {
      title[static_cast<size_t>(l)] = fmt::format("Tuffle Theme {}", m);
      artist[static_cast<size_t>(l)] = "Tuffle Sound Team";
    }
    // Each track uses two ids, title first, as a braced list is evaluated left to right: track 1
    // gets 1 and 2, track 2 gets 3 and 4.
    base.Rows("music").push_back(Value{{"id", m}, {"music_title", ids.Add(title)}, {"artist_name", ids.Add(artist)},
                                       {"music_thumbnail", fmt::format("music_{}", m)}, {"music", fmt::format("bgm_{:02}", m)}});
  }
  // No episode number reaches 1 << 30, so each stage gets a single picture.
  return Grow(base, std::vector<int>(static_cast<size_t>(playableEpisodes), levelsPerEpisode), 1 << 30);
}

TableSet DeriveTiny(const TableSet& demo) {
  // Two episodes of three levels, one picture each, from the demo's own first stages.
  TableSet cut;
  for (const char* keep : {"common", "music", "stringtable", "share"}) cut.Rows(keep) = demo.Rows(keep);
  const auto& eps = demo.Rows("episode");
  int level = 1;
  // Stopping before the last row leaves out the coming-soon row, so a demo with one playable
  // episode yields only one.
  for (int e = 1; e <= 2 && e < static_cast<int>(eps.size()); ++e) {
    Value row = eps[static_cast<size_t>(e - 1)];
    int s = RowInt(row, "start_level", 1);
    row["start_level"] = level;
    row["end_level"] = level + 2;
    cut.Rows("episode").push_back(row);
    for (const auto& sub : demo.Rows("subtitle"))
      if (RowInt(sub, "episode") == e) cut.Rows("subtitle").push_back(sub);
    for (int i = 0; i < 3; ++i, ++level) {
      // s + i is the demo's level number and level the new one. A stage or image set missing from
      // the demo is replaced by a default row, with "4_400" meaning four easy goals.
      const Value* st = FindRow(demo, "stageH", s + i);
      const Value* set = st ? FindRow(demo, "imgsetH", RowInt(*st, "imgset_id")) : nullptr;
      Value srow = st ? *st : StageRow(Value::object(), level, level, "4_400", kEmpty, kEmpty);
      srow["id"] = level;
      srow["imgset_id"] = level;
      cut.Rows("stageH").push_back(srow);
      Value irow = set ? *set : ImgsetRow(level, {level}, kEmpty, kEmpty);
      irow["id"] = level;
      int first = RowInt(irow, "image_1", kEmpty);
      if (first == kEmpty) first = level;
      irow["image_1"] = first;
      // Clears the remaining slots so that only the first picture is kept; a set without one uses
      // the level number as its picture.
      for (int k = 2; k <= 15; ++k) irow[fmt::format("image_{}", k)] = kEmpty;
      cut.Rows("imgsetH").push_back(irow);
    }
  }
  Value soon = eps.empty() ? EpisodeRow(3, level, level, 0, 0, 0, "", "") : eps.back();
  // The row count gives the next id: 3 after two episodes, with level standing at 7.
  soon["id"] = static_cast<int>(cut.Rows("episode").size()) + 1;
  soon["start_level"] = level;
  soon["end_level"] = level;
  cut.Rows("episode").push_back(std::move(soon));
  return cut;
}

TableSet DeriveFull(const TableSet& demo) {
  // 31 episodes: the first 22 of nine levels, the rest of ten (288 levels in all); from
  // episode 11 on every new stage shows one of two pictures.
  std::vector<int> counts;
  for (int e = 1; e <= 31; ++e) counts.push_back(e <= 22 ? 9 : 10);
  // The counts apply to the demo's own episodes too, so Grow extends or shortens those to the same
  // lengths.
  return Grow(demo, counts, 11);
}

// Accepts 1 to 64 characters from a fixed ASCII set, compared by range so that the locale plays no
// part. "bgm_01" passes, while "a/b", ".x" and "a..b" do not.
bool SafeFileName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.' || name[0] == '-') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
  }) && name.find("..") == std::string::npos;
}

namespace {
// Names from the tables become file names: anything that could leave its folder is refused.
std::string Checked(std::string name, const char* what) {
  // "-999" marks an unset name and becomes empty without a warning. A refused name also ends up
  // empty, but is logged.
  if (name.empty() || name == "-999" || SafeFileName(name)) return name == "-999" ? std::string() : name;
  Engine::Log::Warning(fmt::format("contentgen: ignoring the {} name '{}': only letters, digits, '_', '-' and '.' are allowed", what, name));
  return {};
}
}  // namespace

// Works in two passes: episodes first, in table order, then all image sets. The maps hold pointers
// into t and are used only within this call; if an id occurs twice, the later row wins.
ContentPlan PlanFrom(const TableSet& t) {
  ContentPlan plan;
  std::map<int, const Value*> sets;
  for (const auto& r : t.Rows("imgsetH")) sets[RowInt(r, "id")] = &r;
  std::map<int, const Value*> stages;
  for (const auto& r : t.Rows("stageH")) stages[RowInt(r, "id")] = &r;
  auto picturesOf = [&](const Value& set) {
    std::vector<int> out;
    for (int i = 1; i <= 15; ++i) {
      int p = RowInt(set, fmt::format("image_{}", i).c_str(), kEmpty);
      if (p == kEmpty) continue;
      if (p < 0 || p > 999999) {
        Engine::Log::Warning(fmt::format("contentgen: ignoring picture index {} of image set {}", p, RowInt(set, "id")));
        continue;
      }
      out.push_back(p);
    }
    return out;
  };
  const auto& eps = t.Rows("episode");
  for (size_t i = 0; i < eps.size(); ++i) {
    EpisodePlan ep;
    ep.id = RowInt(eps[i], "id");
    // Position alone decides this, so a table with a single episode row has nothing playable.
    ep.comingSoon = i + 1 == eps.size();
    ep.startLevel = RowInt(eps[i], "start_level", kEmpty);
    ep.endLevel = RowInt(eps[i], "end_level", kEmpty);
    // Matches the theme Grow uses for the same episode number: ids 1 and 9 both give 0, and ids
    // below 1 count as 1.
    ep.theme = (std::max(ep.id, 1) - 1) % 8;
    ep.wallpaper = Checked(RowText(eps[i], "wallpaper"), "wallpaper");
    ep.introMovie = Checked(RowText(eps[i], "intro_movie"), "intro movie");
    // The limit on the range keeps a broken end_level from causing an enormous loop. Levels
    // without a stage or image set are skipped.
    if (!ep.comingSoon && ep.startLevel != kEmpty && ep.endLevel >= ep.startLevel && ep.endLevel - ep.startLevel < 10000)
      for (int l = ep.startLevel; l <= ep.endLevel; ++l) {
        auto st = stages.find(l);
        if (st == stages.end()) continue;
        auto set = sets.find(RowInt(*st->second, "imgset_id"));
        if (set == sets.end()) continue;
        for (int p : picturesOf(*set->second)) {
          if (std::find(ep.pictures.begin(), ep.pictures.end(), p) == ep.pictures.end()) ep.pictures.push_back(p);
          // emplace leaves an existing entry alone, so a picture shown in several episodes keeps
          // the theme of the first.
          plan.pictureTheme.emplace(p, ep.theme);
        }
      }
    for (const auto& s : t.Rows("subtitle"))
      if (RowInt(s, "episode") == ep.id)
        ep.subtitleEnd = std::max(ep.subtitleEnd, (RowInt(s, "sub_appear_time") + RowInt(s, "sub_remain_time")) / 10.0);
    plan.episodes.push_back(std::move(ep));
  }
  std::set<int> all;
  // Has to follow the episode loop: theme 0 then goes only to pictures that no playable episode
  // shows. The std::set makes the final list sorted and free of duplicates.
  for (const auto& [id, set] : sets)
    for (int p : picturesOf(*set)) {
      all.insert(p);
      plan.pictureTheme.emplace(p, 0);
    }
  plan.pictures.assign(all.begin(), all.end());
  // Adds one entry per stage row, with kEmpty where there is no picture, so positions match the
  // rows of the stage table.
  for (const auto& r : t.Rows("stageH")) {
    auto set = sets.find(RowInt(r, "imgset_id"));
    auto pics = set == sets.end() ? std::vector<int>{} : picturesOf(*set->second);
    plan.stageFirstPicture.push_back(pics.empty() ? kEmpty : pics.front());
  }
  // A refused or unset clip name is kept as an empty string, so the list stays aligned with the
  // music rows.
  for (const auto& r : t.Rows("music")) plan.music.push_back(Checked(RowText(r, "music"), "music clip"));
  return plan;
}

}  // namespace Contentgen
