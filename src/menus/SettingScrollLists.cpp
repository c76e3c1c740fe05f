/*
 * Runs the language and music choice lists, from their records to the effect of a click. A view
 * prepares one record per row on waking and gives the list control its count in Start; the control
 * then binds cells, and each cell looks up its record through the view above it. The shared cell
 * base handles the button and the two marks, leaving the subclasses to fill in the text, decide
 * what counts as chosen and act on a click. The choice itself lives in the player's options and
 * localization, not in the cells, so marks can be redrawn from there at any time.
 */
#include "menus/SettingScrollLists.h"

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "frame/LobbyMenus.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/popups/PopupTexts.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "frame/ui/WLText.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "player/LocalizationProperties.h"
#include "player/MyInfo.h"

namespace WenloSoft {

namespace {
int32_t MusicCount() {
  return static_cast<int32_t>(WLDataManager::Instance().GetmusicDatabase().Count());
}
}  // namespace

// ---------------------------------------------------------------- the lists

void SettingScrollView::WenloAwake() {
  _list = gameObject()->GetComponent<Engine::RecyclingList>();
  if (!_list) {
    WLDebug::LogError("SettingScrollView: the list " + gameObject()->name() + " has no RecyclingList");
    return;
  }
  const int count = RecordCount();
  // The records must be complete before Start sets the item count, because a cell being bound
  // reads its row through Record.
  records.clear();
  for (int32_t r = 0; r < count; ++r) records.push_back({r});
}

void SettingScrollView::Start() {
  // The list control and its scroll view are woken by now, whatever their order on the element.
  if (_list) _list->SetItemCount(static_cast<int>(records.size()));
}

const SettingLanguageScrollData* SettingScrollView::Record(int row) const {
  if (row < 0 || row >= static_cast<int>(records.size())) return nullptr;
  // This points into the records vector, so it must not be kept across a refill of the list.
  return &records[static_cast<size_t>(row)];
}

void SettingScrollView::ReloadSelect() {
  if (!_list) return;
  // Only live cells need visiting: a row without a cell gets its marks from UpdateContent when one
  // is bound to it.
  _list->ForEachLiveCell([](Engine::GameObject& cell, int) {
    if (auto* item = cell.GetComponent<SettingScrollItem>()) item->ReloadSelect();
  });
}

void SettingScrollView::RefreshCells() {
  if (_list) _list->RefreshCells();
}

int SettingLanguageScrollView::RecordCount() const {
  // The count comes from the player's localization but names and languages come from kLanguageRows
  // by position, so the two must stay in step. A row past the table's end is logged and its cell
  // left as it was.
  return static_cast<int>(MyInfo::Instance().localization().languages().size());
}

int SettingBGMScrollView::RecordCount() const {
  // The extra row is the random choice at the top: 40 music rows give records 0 to 40, so a
  // record's number equals its music row from 1 on.
  return MusicCount() + 1;
}

// ---------------------------------------------------------------- the cells

void SettingScrollItem::WenloAwake() {
  Engine::GameObject& root = *gameObject();
  btnSelect = FindComponent<Engine::Button>(root, "btnSelect");
  goOn = FindElement(root, "goOn");
  goOff = FindElement(root, "goOff");
  if (btnSelect)
    btnSelect->onClick.AddListener([this] { OnClick(); });
  else
    WLDebug::LogError("SettingScrollItem: the cell " + root.name() + " has no button btnSelect");
}

void SettingScrollItem::UpdateContent(int row) {
  Engine::GameObject* element = Element();
  // The cell keeps no pointer to its list and finds it among its parents at each binding, so it
  // must sit under the view's element.
  auto* view = element ? element->GetComponentInParent<SettingScrollView>() : nullptr;
  const SettingLanguageScrollData* record = view ? view->Record(row) : nullptr;
  if (!record) {
    WLDebug::LogError(fmt::format("SettingScrollItem: no record for row {}", row));
    return;
  }
  UpdateContent(*record);
}

void SettingScrollItem::Mark(bool chosen) {
  if (goOn) goOn->SetActive(chosen);
  if (goOff) goOff->SetActive(!chosen);
}

void SettingLanguageScrollItem::WenloAwake() {
  SettingScrollItem::WenloAwake();
  txtLang = FindComponent<WLText>(*gameObject(), "txtLang");
}

void SettingLanguageScrollItem::UpdateContent(const SettingLanguageScrollData& record) {
  const auto& rows = SettingLanguageScrollView::kLanguageRows;
  if (record.index < 0 || record.index >= static_cast<int32_t>(rows.size())) {
    WLDebug::LogError(fmt::format("SettingLanguageScrollItem: no language for row {}", record.index));
    return;
  }
  const auto& row = rows[static_cast<size_t>(record.index)];
  // Here index becomes the language's enum value, not the row as in the music cells. It has to be
  // set before ReloadSelect, which compares it with the current language.
  index = static_cast<int32_t>(row.language);
  ReloadSelect();
  if (txtLang) txtLang->ChangeText(PopupTexts::LocalString(row.nameId));
}

void SettingLanguageScrollItem::ReloadSelect() {
  Mark(static_cast<int32_t>(LocalizationProperties::currentLanguage()) == index);
}

void SettingLanguageScrollItem::OnClickLang() {
  PopupTexts::PlayEffect("menu_select");
  MyInfo::Instance().localization().SetLanguage(static_cast<E_LanguageIndex>(index));
  // The language is already switched at this point, so whatever is refreshed reads the new one.
  // When the lobby offers its refresh, the method ends here and the fallback below is not used.
  if (const auto& refresh = LobbyMenus::Instance().refreshLanguage) return refresh();
  // Outside the lobby there is no lobby to refresh: the settings' own lists still follow.
  WLDebug::LogWarning("SettingLanguageScrollItem: the lobby's texts are not available to refresh");
  if (const auto& marks = LobbyMenus::Instance().refreshLanguageMarks) marks();
}

void SettingBGMScrollItem::WenloAwake() {
  SettingScrollItem::WenloAwake();
  Engine::GameObject& root = *gameObject();
  txtName = FindComponent<WLText>(root, "txtName");
  if (Engine::GameObject* on = root.FindChild("btn_on")) goStereo = on->FindChild("stereo");
  goLock = root.FindChild("lock");
}

void SettingBGMScrollItem::UpdateContent(const SettingLanguageScrollData& record) {
  index = record.index;
  std::string name;
  if (index == 0) {
    name = PopupTexts::LocalString(SettingBGMScrollView::RANDOM_NAME_ID);
  } else if (const WLData_musicRow* music = WLDataManager::Instance().GetmusicRow(index)) {
    name = PopupTexts::LocalString(music->music_title);
  }
  // The name is written even when the music row was not found, so a reused cell shows an empty
  // title instead of the previous row's.
  if (txtName) txtName->ChangeText(name);
  ReloadSelect();
}

void SettingBGMScrollItem::ReloadSelect() {
  Mark(MyInfo::Instance().option().selectedBGMIndex == index);
  // These two are forced on every redraw, so each row looks available whatever state the prefab
  // left them in.
  if (goStereo) goStereo->SetActive(true);
  if (goLock) goLock->SetActive(false);
}

void SettingBGMScrollItem::OnClickBGM() {
  PopupTexts::PlayEffect("menu_select");
  OptionProperties& option = MyInfo::Instance().option();
  // The row is stored, not the drawn track, so a random choice stays 0 and its mark stays on the
  // random row.
  option.selectedBGMIndex = index;
  const int32_t count = MusicCount();
  // Row 3 plays track 3, while row 0 draws a number with 1 as the lower bound. With no music rows
  // the track is 0, which skips the lookup and ends in the log.
  const int32_t track = index >= 1 ? index : (count > 0 ? Engine::App().GetRandom().Range(1, count + 1) : 0);
  if (const WLData_musicRow* music = track > 0 ? WLDataManager::Instance().GetmusicRow(track) : nullptr)
    WLSound::Instance()->bgm().Play(music->music);
  else
    WLDebug::LogError(fmt::format("SettingBGMScrollItem: no music row {} to play", track));
  // Saved after either outcome, so the choice is kept even when there was no track to play.
  option.SaveData();
  if (const auto& refresh = LobbyMenus::Instance().refreshBGMMarks) refresh();
}

}  // namespace WenloSoft
