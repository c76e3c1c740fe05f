/*
 * Fills the lobby's panel for one episode: its texts, its row of level numbers and the selected
 * level. Refresh parks the old numbers in _listPool, takes or makes one per level into _listUse,
 * and then applies the selection. The numbers stay hidden until ShowNumberBySequence starts their
 * timed appearance. Clicks come back through DelegateClick, so _selectedLevel follows the player's
 * choice between refreshes.
 */
#include "lobby/EpisodeLevelInfo.h"

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "data/WLStringIds.h"
#include "frame/GlobalManager.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/WLUtility.h"
#include "frame/popups/PopupTexts.h"
#include "lobby/EpisodeLevelNumber.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "player/AccountProperties.h"
#include "player/MyInfo.h"

namespace WenloSoft {

void EpisodeLevelInfo::Awake() {
  Bind();
}

// Public methods call this too, so the panel can be filled before Awake has run; the flag makes
// later calls return at once.
void EpisodeLevelInfo::Bind() {
  if (_bound) return;
  _bound = true;
  Engine::GameObject& root = *gameObject();
  _txtEpisode = FindComponent<Engine::Text>(root, "_txtEpisode");
  _txtEpisodeTitle = FindComponent<Engine::Text>(root, "_txtEpisodeTitle");
  _txtEpisodeDesc = FindComponent<Engine::Text>(root, "_txtEpisodeDesc");
  _transLevelParent = FindElement(root, "_transLevelParent");
  if (!_transLevelParent) {
    WLDebug::LogError("EpisodeLevelInfo: the panel has no _transLevelParent; the numbers go under the panel");
    _transLevelParent = &root;
  }
}

void EpisodeLevelInfo::OnDestroy() {
  for (EpisodeLevelNumber* number : _listUse) number->StopAni();
  for (EpisodeLevelNumber* number : _listPool) number->StopAni();
}

// Reuses the number parked longest, or copies the template when none is parked. Its old timer is
// stopped so that a pending appearance cannot show the number early. Returns null when no number
// can be made; the caller adds the result to _listUse.
EpisodeLevelNumber* EpisodeLevelInfo::TakeNumber() {
  if (!_listPool.empty()) {
    EpisodeLevelNumber* number = _listPool.front();
    _listPool.erase(_listPool.begin());
    number->StopAni();
    return number;
  }
  GlobalManager* manager = GlobalManager::InstanceIfAny();
  Engine::GameObject* tmpl = manager ? manager->templateEpisodeLevelNumber : nullptr;
  if (!tmpl) {
    WLDebug::LogError("EpisodeLevelInfo: there is no level number template templateEpisodeLevelNumber");
    return nullptr;
  }
  Engine::GameObject* copy = Engine::GameObject::Instantiate(*tmpl, _transLevelParent);
  EpisodeLevelNumber* number = copy ? copy->GetComponent<EpisodeLevelNumber>() : nullptr;
  if (!number) {
    WLDebug::LogError("EpisodeLevelInfo: the level number template has no EpisodeLevelNumber");
    if (copy) Engine::GameObject::Destroy(copy);
    return nullptr;
  }
  copy->SetActive(true);  // the template itself sits in a hidden holder
  return number;
}

void EpisodeLevelInfo::Refresh(int32_t episode) {
  Bind();
  if (AccountProperties::IsComingSoon(episode)) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  _episode = episode;
  // RefreshLanguage reads _episode, so the episode must be stored first.
  RefreshLanguage();

  // Parking comes before the loop that takes numbers, so this refresh can already reuse the ones
  // just released.
  for (EpisodeLevelNumber* number : _listUse) {
    number->StopAni();
    number->gameObject()->SetActive(false);
    _listPool.push_back(number);
  }
  _listUse.clear();

  const WLData_episodeRow* row = WLDataManager::Instance().GetepisodeRow(episode);
  if (!row) {
    _selectedLevel = -1;
    return;
  }
  // Both ends are included: levels 21 to 40 give k = 0 to 19, shown as 1 to 20 while the real
  // level stays 21 to 40.
  for (int32_t k = 0; k <= row->end_level - row->start_level; ++k) {
    EpisodeLevelNumber* number = TakeNumber();
    if (!number) break;
    _listUse.push_back(number);
    number->gameObject()->SetActive(false);
    number->SetData(row->start_level + k, k + 1, [this](int32_t level) { DelegateClick(level); });
    number->Select(false);
  }
  // The row is centred under the panel.
  if (!_listUse.empty())
    _transLevelParent->rectTransform().SetAnchoredPosition(
        {-static_cast<float>(_listUse.size() - 1) * EpisodeLevelNumber::SPACING / 2,
         _transLevelParent->rectTransform().anchoredPosition().y});

  const int32_t selectLevel = MyInfo::Instance().account().selectLevel;
  const auto count = static_cast<int32_t>(_listUse.size());
  if (selectLevel > row->end_level) {
    if (count > 0) _listUse.back()->Select(true);
    _selectedLevel = row->end_level;
  } else if (selectLevel >= row->start_level) {
    // For an episode starting at 21, selectLevel 25 gives place 4, the fifth number. The row can
    // be shorter than the episode when TakeNumber failed, hence the check against count;
    // _selectedLevel is set even then.
    const int32_t place = selectLevel - row->start_level;
    if (place < count) _listUse[static_cast<size_t>(place)]->Select(true);
    _selectedLevel = selectLevel;
  } else {
    _selectedLevel = -1;
  }
}

void EpisodeLevelInfo::RefreshLanguage() {
  Bind();
  if (_episode <= 0) {
    WLDebug::LogError(fmt::format("episode {} is impossible", _episode));
    return;
  }
  if (AccountProperties::IsComingSoon(_episode)) return;
  const WLData_episodeRow* row = WLDataManager::Instance().GetepisodeRow(_episode);
  if (!row) return;
  if (_txtEpisode)
    _txtEpisode->SetText(
        WLUtility::UseStringBuilder(PopupTexts::LocalString(WLStringIds::EPISODE_NUMBER), _episode));
  if (_txtEpisodeTitle) _txtEpisodeTitle->SetText(PopupTexts::LocalString(row->episode_text_title));
  if (_txtEpisodeDesc) _txtEpisodeDesc->SetText(PopupTexts::LocalString(row->episode_text));
}

// The numbers become active here but keep opacity 0 from SetData; PlayAni makes each visible after
// its own delay.
int EpisodeLevelInfo::ShowNumberBySequence() {
  int index = 0;
  for (EpisodeLevelNumber* number : _listUse) {
    if (!number->gameObject()->activeSelf()) number->gameObject()->SetActive(true);
    number->PlayAni(index++);
  }
  return index;
}

void EpisodeLevelInfo::SetNumber(int32_t level) {
  for (EpisodeLevelNumber* number : _listUse) {
    // Unselecting comes first, so when `level` is already the selected one its number is turned
    // off and on again and ends up selected.
    if (number->realLevel() == _selectedLevel) number->Select(false);
    if (number->realLevel() == level) number->OpenLevel();
  }
  _selectedLevel = level;
}

void EpisodeLevelInfo::Initialize() {
  // Their appearance timers run on: the numbers come back one by one.
  for (EpisodeLevelNumber* number : _listUse) number->gameObject()->SetActive(false);
}

}  // namespace WenloSoft
