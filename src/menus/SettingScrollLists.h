// The settings menu's two choice lists, each a recycling list (Engine::RecyclingList and its
// ScrollRect on the list's element, cells made from its cell template) that hands each cell its
// record when the cell is bound to a row.
// - SettingLanguageScrollData: a list record, its row `index`; both lists use it.
// - SettingScrollView: the list's component; it builds its records once, when it is made, and
//   ReloadSelect redraws the selection marks of every live cell (after a change).
// - SettingScrollItem: the base of the cells: "btnSelect" (the cell's button), "goOn" and "goOff"
//   (the selected and unselected marks), the cell's `index`.
//
// Language list (SettingLanguageScrollView, cells SettingLanguageScrollItem with "txtLang"): one
// row per language of the localization options, in the order of kLanguageRows with their names;
// a cell is marked while its language is the current one. A click plays "menu_select", sets the
// language (the texts on screen switch at once) and has the lobby refresh its texts, which
// redraws these marks.
// BGM list (SettingBGMScrollView, cells SettingBGMScrollItem with "txtName", "goStereo" under
// "btn_on", "lock"): row 0 the random choice (string 17009), row k >= 1 music row k by its
// localized title. A cell is marked while selectedBGMIndex is its row (-1 marks none). A click
// plays "menu_select", stores the row, plays the row's track (for row 0 a track drawn from all
// rows, anew on every click), saves the options and has the lobby redraw the marks.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/E_LanguageIndex.h"
#include "frame/ui/DisplayBehaviour.h"
#include "platform/ui/ListControls.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace WenloSoft {

class WLText;

struct SettingLanguageScrollData {
  int32_t index = 0;
};

class SettingScrollView : public DisplayBehaviour {
 public:
  std::vector<SettingLanguageScrollData> records;

  void WenloAwake() override;
  void ReloadSelect();
  // Binds every live cell to its record again (names and marks, after a language change).
  void RefreshCells();
  Engine::RecyclingList* list() const { return _list; }
  // The record of a row, or none outside the list.
  const SettingLanguageScrollData* Record(int row) const;

 protected:
  void Start() override;
  virtual int RecordCount() const = 0;

 private:
  Engine::RecyclingList* _list = nullptr;
};

class SettingScrollItem : public DisplayBehaviour, public Engine::IListCell {
 public:
  Engine::Button* btnSelect = nullptr;
  Engine::GameObject* goOn = nullptr;
  Engine::GameObject* goOff = nullptr;
  int32_t index = 0;

  void WenloAwake() override;
  // The list control binds the cell to a row: the row's record goes to UpdateContent(record).
  void UpdateContent(int row) override;
  virtual void UpdateContent(const SettingLanguageScrollData& record) = 0;
  virtual void ReloadSelect() = 0;

 protected:
  virtual void OnClick() = 0;
  void Mark(bool chosen);
};

class SettingLanguageScrollView : public SettingScrollView {
 public:
  struct Row {
    E_LanguageIndex language;
    int32_t nameId;
  };
  static constexpr std::array<Row, 11> kLanguageRows{{{E_LanguageIndex::ENG, 17007},
                                                      {E_LanguageIndex::ZH_HANS, 17500},
                                                      {E_LanguageIndex::ZH_HANT, 17501},
                                                      {E_LanguageIndex::KOR, 17006},
                                                      {E_LanguageIndex::JP, 17008},
                                                      {E_LanguageIndex::VN, 17502},
                                                      {E_LanguageIndex::PT, 17503},
                                                      {E_LanguageIndex::IDN, 17504},
                                                      {E_LanguageIndex::ES, 17505},
                                                      {E_LanguageIndex::RU, 17506},
                                                      {E_LanguageIndex::TR, 17507}}};

 protected:
  int RecordCount() const override;
};

class SettingLanguageScrollItem : public SettingScrollItem {
 public:
  WLText* txtLang = nullptr;

  void WenloAwake() override;
  void UpdateContent(const SettingLanguageScrollData& record) override;
  void ReloadSelect() override;
  void OnClickLang();

 protected:
  void OnClick() override { OnClickLang(); }
};

class SettingBGMScrollView : public SettingScrollView {
 public:
  static constexpr int32_t RANDOM_NAME_ID = 17009;

 protected:
  int RecordCount() const override;
};

class SettingBGMScrollItem : public SettingScrollItem {
 public:
  WLText* txtName = nullptr;
  Engine::GameObject* goStereo = nullptr;
  Engine::GameObject* goLock = nullptr;

  void WenloAwake() override;
  void UpdateContent(const SettingLanguageScrollData& record) override;
  void ReloadSelect() override;
  void OnClickBGM();

 protected:
  void OnClick() override { OnClickBGM(); }
};

}  // namespace WenloSoft
