/*
 * Finds the subtitle row due at a given video time and shows its text in the label. SetData copies
 * an episode's rows, and SetText then searches them on each call but rewrites the label only when
 * the row, the language or the label's visibility has changed.
 */
#include "menus/VideoCaption.h"

#include "data/WLDataManager.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/ui/WLText.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace WenloSoft {

void VideoCaption::Awake() {
  txtSubtitle = FindComponent<WLText>(*gameObject(), "txtSubtitle");
  if (!txtSubtitle) WLDebug::LogError("VideoCaption: no caption label txtSubtitle");
}

void VideoCaption::SetData(int32_t episode) {
  listSubtitles.emplace();
  for (const WLData_subtitleRow* row : WLDataManager::Instance().GetsubtitleDatabase().GetSubtitles(episode))
    if (row) listSubtitles->push_back(*row);
  // Hiding also resets _shownIndex, so row 0 of the new episode is not mistaken for row 0 of the
  // last one.
  ShowCaption(false);
}

void VideoCaption::SetText(double time) {
  if (!listSubtitles) return;
  int winner = -1;
  for (size_t i = 0; i < listSubtitles->size(); ++i) {
    const WLData_subtitleRow& row = (*listSubtitles)[i];
    // Single precision, as the table's times always were: 5.6 s reads 5.5999999 here.
    const float start = static_cast<float>(row.sub_appear_time) * 0.1f;
    // Appear 50 and remain 20 give about 5.0 to 7.0 s. If the next row runs from 6.0 to 9.0 s, the
    // first still wins at 6.5 s and the second shows at 7.5 s.
    const float end = static_cast<float>(row.sub_appear_time + row.sub_remain_time) * 0.1f;
    if (static_cast<double>(start) <= time && time <= static_cast<double>(end)) {
      winner = static_cast<int>(i);
      break;
    }
  }
  if (winner < 0) {
    ShowCaption(false);
    return;
  }
  const E_LanguageIndex language = CurrentLanguage();
  // The visibility test rewrites the text if something else has hidden the label.
  if (winner != _shownIndex || language != _shownLanguage || !isCaptionShown()) {
    _shownIndex = winner;
    _shownLanguage = language;
    const WLData_stringtableRow* text =
        WLDataManager::Instance().GetstringtableRow((*listSubtitles)[static_cast<size_t>(winner)].sub_string);
    if (txtSubtitle) txtSubtitle->ChangeText(text ? text->GetLocalString(language) : std::string());
  }
  ShowCaption(true);
}

bool VideoCaption::isCaptionShown() const {
  return txtSubtitle && txtSubtitle->gameObject()->activeSelf();
}

void VideoCaption::ShowCaption(bool show) {
  if (!show) _shownIndex = -1;
  if (txtSubtitle && txtSubtitle->gameObject()->activeSelf() != show)
    txtSubtitle->gameObject()->SetActive(show);
}

void RegisterVideoCaptionComponents() {
  // The static's initializer runs once, so repeated calls register nothing further.
  static const bool registered = [] {
    Engine::ComponentRegistry::Instance().Register<VideoCaption>("VideoCaption");
    return true;
  }();
  (void)registered;
}

}  // namespace WenloSoft
