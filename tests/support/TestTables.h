// The game's eight tables loaded for a test process: from the repository's content/tables or
// from texts the test writes, read once (the tables are process-wide) and at once (the fixed
// step runs the load's steps in place). Header only; used by the fixtures of the stage, lobby,
// menus, popups and services tests.
#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "data/DataSeams.h"
#include "data/WLDataManager.h"

namespace WenloSoft::Testing {

// A file of the repository, or "" when it cannot be read.
inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::string(TUFFLE_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The repository's tables (content/tables/<name>.json).
inline std::optional<std::string> RepositoryTable(const std::string& name) {
  std::string text = ReadSourceFile("content/tables/" + name + ".json");
  if (text.empty()) return std::nullopt;
  return text;
}

// Tables from texts by name; a name not given is missing.
inline TextAssetSource TablesFrom(std::map<std::string, std::string> texts) {
  auto tables = std::make_shared<const std::map<std::string, std::string>>(std::move(texts));
  return [tables](const std::string& name) -> std::optional<std::string> {
    auto it = tables->find(name);
    if (it == tables->end()) return std::nullopt;
    return it->second;
  };
}

// Loads the tables from source unless this process has loaded them already. The source stays
// installed afterwards (later reads of the same names find it) unless keepSource is false.
inline void LoadTablesOnce(TextAssetSource source, bool keepSource = true) {
  if (WLDataManager::Instance().isLoadComplete()) return;
  SetTextAssetSource(std::move(source));
  SetFixedStepRunner([](std::function<void()> action) { action(); });
  WLDataManager::Instance().LoadAllData([] {});
  SetFixedStepRunner({});
  if (!keepSource) SetTextAssetSource({});
}

}  // namespace WenloSoft::Testing
