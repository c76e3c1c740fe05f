#include "data/WLDataManager.h"

#include <type_traits>

#include <fmt/format.h>

#include "data/DataSeams.h"

namespace WenloSoft {

WLDataManager& WLDataManager::Instance() {
  static WLDataManager instance;
  return instance;
}

void WLDataManager::Reset() {
  _common = {};
  _episode = {};
  _imgsetH = {};
  _stageH = {};
  _music = {};
  _subtitle = {};
  _stringtable = {};
  _share = {};
  _storedTableCount = 0;
}

template <class Table>
bool WLDataManager::LoadTable(Table& table) {
  using Traits = typename Table::Traits;
  bool parsed = false;
  {
    // The text lives only in this scope: it is released as soon as the rows are filled, also
    // when it does not parse.
    std::optional<std::string> text = FetchTextAsset(Traits::NAME);
    if (!text) {
      DataLog::Error("txtJson is null");
      DataLog::Error(fmt::format("the JSON data archive has no text asset \"{}\"", Traits::NAME));
      return false;
    }
    parsed = table.LoadText(*text) == TableTextResult::Filled;
  }
  if (!parsed) return false;
  if (!table.Reflection()) return false;
  if constexpr (std::is_same_v<Table, WLData_stageH>) table.SetReference(_imgsetH);
  table.Init();
  ++_storedTableCount;
  return true;
}

void WLDataManager::LoadAllData(std::function<void()> completion) {
  if (_isLoadComplete) return;
  Reset();
  _delegateLoadComplete = std::move(completion);
  const bool loaded = LoadTable(_common) && LoadTable(_episode) && LoadTable(_imgsetH) &&
                      LoadTable(_stageH) && LoadTable(_music) && LoadTable(_subtitle) &&
                      LoadTable(_stringtable) && LoadTable(_share);
  if (!loaded) return;  // the boot does not go on: the completion stays unused
  _isLoadComplete = true;
  // Called once and dropped, also when it starts another load.
  auto completionNow = std::move(_delegateLoadComplete);
  _delegateLoadComplete = nullptr;
  if (completionNow) completionNow();
}

}  // namespace WenloSoft
