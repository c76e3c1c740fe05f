// WLDataManager: loads the eight content tables once at boot from the JSON data archive (through
// the text-asset source of DataSeams.h), keeps them for the whole run and answers every lookup
// by id. Used by every game subsystem; the boot sequence calls LoadAllData.
//
// Load order: common, episode, imgsetH, stageH, music, subtitle, stringtable, share (image sets
// before stages, whose references point into them). A missing asset, a text that does not parse
// or a repeated id stops loading at that table: later tables are not loaded and the completion
// is never called. Lookups answer a row or none and report missing ids (WLData_Table).
#pragma once

#include <cstdint>
#include <functional>
#include "data/CallerLocation.h"

#include "data/WLDataTables.h"

namespace WenloSoft {

class WLDataManager {
 public:
  static constexpr int32_t EMPTY = DATA_EMPTY;

  // The process-wide instance.
  static WLDataManager& Instance();

  WLDataManager() = default;
  WLDataManager(const WLDataManager&) = delete;
  WLDataManager& operator=(const WLDataManager&) = delete;

  // Loads the eight tables and calls completion once when all are in. Does nothing (and never
  // calls the new completion) when the tables are already loaded. After a failed load a new
  // call starts over from the first table.
  void LoadAllData(std::function<void()> completion);
  bool isLoadComplete() const { return _isLoadComplete; }
  // How many tables are stored so far (8 once loading is complete).
  int storedTableCount() const { return _storedTableCount; }

  using Caller = CallerLocation;
  const WLData_commonRow* GetcommonRow(int32_t id, const Caller& c = Caller::current()) const { return _common.Get(id, c); }
  const WLData_episodeRow* GetepisodeRow(int32_t id, const Caller& c = Caller::current()) const { return _episode.Get(id, c); }
  const WLData_imgsetHRow* GetimgsetHRow(int32_t id, const Caller& c = Caller::current()) const { return _imgsetH.Get(id, c); }
  const WLData_stageHRow* GetstageHRow(int32_t id, const Caller& c = Caller::current()) const { return _stageH.Get(id, c); }
  const WLData_musicRow* GetmusicRow(int32_t id, const Caller& c = Caller::current()) const { return _music.Get(id, c); }
  const WLData_subtitleRow* GetsubtitleRow(int32_t id, const Caller& c = Caller::current()) const { return _subtitle.Get(id, c); }
  const WLData_stringtableRow* GetstringtableRow(int32_t id, const Caller& c = Caller::current()) const { return _stringtable.Get(id, c); }
  const WLData_shareRow* GetShareRow(int32_t id, const Caller& c = Caller::current()) const { return _share.Get(id, c); }

  const WLData_common& GetcommonDatabase() const { return _common; }
  const WLData_episode& GetepisodeDatabase() const { return _episode; }
  const WLData_imgsetH& GetimgsetHDatabase() const { return _imgsetH; }
  const WLData_stageH& GetstageHDatabase() const { return _stageH; }
  const WLData_music& GetmusicDatabase() const { return _music; }
  const WLData_subtitle& GetsubtitleDatabase() const { return _subtitle; }
  const WLData_stringtable& GetstringtableDatabase() const { return _stringtable; }
  const WLData_share& GetShareDatabase() const { return _share; }

 private:
  template <class Table>
  bool LoadTable(Table& table);
  void Reset();

  WLData_common _common;
  WLData_episode _episode;
  WLData_imgsetH _imgsetH;
  WLData_stageH _stageH;
  WLData_music _music;
  WLData_subtitle _subtitle;
  WLData_stringtable _stringtable;
  WLData_share _share;

  std::function<void()> _delegateLoadComplete;
  bool _isLoadComplete = false;
  int _storedTableCount = 0;
};

}  // namespace WenloSoft
