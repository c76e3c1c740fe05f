/*
 * Shows the achievement table as a grid of rows cloned from a hidden template element. WenloAwake
 * finds the screen's elements and hides the template; SetAchievements then rebuilds the whole grid
 * from the given states, so it has to come after WenloAwake and may be called again to refresh.
 */
#include "services/PopupAchievements.h"

#include <fmt/format.h>

#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/popups/PopupTexts.h"
#include "frame/ui/WLText.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "services/AchievementTexts.h"
#include "services/WLGpgs.h"

namespace WenloSoft {

void PopupAchievements::WenloAwake() {
  AnimatorPopup::WenloAwake();
  Engine::GameObject& root = *gameObject();
  // Elements are looked up by name, and the pointers are tested before use, so a screen without
  // the count text or close button still works.
  _txtTitle = FindComponent<WLText>(root, "_txtTitle");
  _txtCount = FindComponent<WLText>(root, "_txtCount");
  _btnClose = FindComponent<Engine::Button>(root, "_btnClose");
  _content = FindElement(root, "_content");
  _templateItem = FindElement(root, "_templateItem");
  if (_templateItem) _templateItem->SetActive(false);
  if (_btnClose) _btnClose->onClick.AddListener([this] { OnClickClose(); });
}

void PopupAchievements::SetPopupShowType() {
  _ePopupShowType = E_PopupShowType::SEMI_HIDE;
}

void PopupAchievements::OnClickClose() {
  PopupTexts::PlayEffect("menu_select");
  Hide();
}

void PopupAchievements::SetAchievements(const std::vector<Engine::AchievementState>& states) {
  // Old rows go before the element check, so a repeated call does not stack a second set over the
  // first.
  for (Engine::GameObject* item : _items) Engine::GameObject::Destroy(item);
  _items.clear();
  if (!_content || !_templateItem) {
    WLDebug::LogError("PopupAchievements: the screen has no _content or _templateItem");
    return;
  }
  int unlocked = 0;
  // Rows go in reading order from the template's place, two to a line.
  const Engine::Vector2 first = _templateItem->rectTransform().anchoredPosition();
  const std::vector<GPGSIdTable> table = WLGpgs::AchievementTable();
  // The table decides which rows appear and in what order. A state whose id is not in the table is
  // not shown, and a row without a state counts as locked.
  for (size_t i = 0; i < table.size(); ++i) {
    const GPGSIdTable& row = table[i];
    const Engine::AchievementState* state = nullptr;
    // The loop has no early exit, so of several states with the same id the last one counts.
    for (const Engine::AchievementState& s : states)
      if (s.id == row._id) state = &s;
    const bool isUnlocked = state && state->unlocked;
    unlocked += isUnlocked ? 1 : 0;

    Engine::GameObject* item = Engine::GameObject::Instantiate(*_templateItem, _content);
    item->SetName(fmt::format("item_{}", row._num));
    const int column = static_cast<int>(i) % COLUMNS;
    const int line = static_cast<int>(i) / COLUMNS;
    item->rectTransform().SetAnchoredPosition({first.x + column * COLUMN_WIDTH, first.y - line * ROW_HEIGHT});
    if (Engine::GameObject* on = FindElement(*item, "icon_on")) on->SetActive(isUnlocked);
    if (Engine::GameObject* off = FindElement(*item, "icon_off")) off->SetActive(!isUnlocked);
    if (auto* name = FindComponent<WLText>(*item, "_txtName"))
      name->ChangeText(AchievementTexts::Name(row._num));
    if (auto* goal = FindComponent<WLText>(*item, "_txtGoal"))
      goal->ChangeText(AchievementTexts::Goal(row._num));
    if (auto* date = FindComponent<WLText>(*item, "_txtDate")) {
      // state is non-null whenever isUnlocked is true, which makes this access valid.
      date->ChangeText(isUnlocked ? AchievementTexts::UnlockedOn(state->unlockedUnixMillis)
                                  : AchievementTexts::Locked());
      date->color = isUnlocked ? UNLOCKED_COLOR : LOCKED_COLOR;
    }
    item->SetActive(true);
    _items.push_back(item);
  }
  // Rounds up so that a last, partly filled line gets its height: 31 rows in two columns need (31
  // + 1) / 2 = 16 lines.
  const int lines = (static_cast<int>(table.size()) + COLUMNS - 1) / COLUMNS;
  Engine::RectTransform& content = _content->rectTransform();
  // Subtracting first.y adds the gap above the first row: a template at y = -20 makes the content
  // 20 units taller. The width is kept.
  content.SetSize({content.size().x, lines * ROW_HEIGHT - first.y});
  if (_txtCount) _txtCount->ChangeText(AchievementTexts::Count(unlocked, static_cast<int>(table.size())));
}

}  // namespace WenloSoft
