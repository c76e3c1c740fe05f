// The eight content tables as the generator handles them: loaded from a folder of
// `<name>.json` texts ({"list<name>Row":[...]}), derived into the tiny and full sizes, written
// out, and read into the plan of what art to make (episodes with their pictures, wallpapers and
// intro videos, stage pictures, music clip names, subtitle timing). Rows stay JSON objects so
// members this tool does not know pass through unchanged.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace Contentgen {

constexpr int kEmpty = -999;
extern const std::array<const char*, 8> kTableNames;  // common, episode, imgsetH, stageH, music, subtitle, stringtable, share

struct TableSet {
  std::map<std::string, Engine::Json::Value> docs;  // table name -> {"list<name>Row":[...]}
  Engine::Json::Value& Rows(const std::string& name);
  const Engine::Json::Value& Rows(const std::string& name) const;
};

// Reads DIR/<name>.json for the eight tables. A missing or malformed table is an error
// (named in *error): the game would not boot on it either.
std::optional<TableSet> LoadTables(const std::string& dir, std::string* error);
bool WriteTables(const TableSet& tables, const std::string& dir);

// A complete small table set made from patterns (used when no table folder is given).
TableSet SynthesizeTables(int playableEpisodes, int levelsPerEpisode, int musicTracks);
// 2 playable episodes of 3 levels and the coming-soon row, one picture per stage.
TableSet DeriveTiny(const TableSet& demo);
// 31 playable episodes and the coming-soon row, 288 levels, new strings in all languages.
TableSet DeriveFull(const TableSet& demo);

struct EpisodePlan {
  int id = 0;
  bool comingSoon = false;
  int startLevel = kEmpty, endLevel = kEmpty;
  int theme = 0;
  std::string wallpaper, introMovie;
  std::vector<int> pictures;      // picture indexes of its stages, first use order
  double subtitleEnd = 0;         // seconds: when the last subtitle line of its video ends
};

struct ContentPlan {
  std::vector<EpisodePlan> episodes;  // table order; the last row is the coming-soon one
  std::vector<int> pictures;          // every picture index of every image set, ascending
  std::map<int, int> pictureTheme;    // picture index -> theme of the episode that shows it first
  std::vector<int> stageFirstPicture; // image_1 of each stage row, in stage-table order
  std::vector<std::string> music;     // clip names of the music rows, in table order
};

// Names read from the tables (wallpapers, videos, music clips) become file names; names that
// could leave their folder or be read as an option are dropped with a warning.
ContentPlan PlanFrom(const TableSet& tables);
bool SafeFileName(const std::string& name);

int RowInt(const Engine::Json::Value& row, const char* member, int fallback = 0);
std::string RowText(const Engine::Json::Value& row, const char* member);

}  // namespace Contentgen
