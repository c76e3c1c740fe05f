/*
 * Fills the lobby's row with one item per episode row, keeps one episode in focus and starts the
 * chosen level. Initialize takes the items from the pool or the asset bundle and ends in
 * SelectItem. Arrows, swipes and a touch on a neighbour also lead to SelectItem, which writes the
 * focus to the account record, slides the parent, updates the items and restarts the opening. A
 * touch on the item in focus goes through OnSelectEpisode to EnterStage, with the episode popup in
 * between when its video is due. Close parks the items so that the next lobby can take them from
 * the pool.
 */
#include "lobby/LobbyEpisodeScroll.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/Assets.h"
#include "content/ResourceManager.h"
#include "data/WLDataManager.h"
#include "frame/GlobalManager.h"
#include "frame/ObjectPoolManager.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/WLUtility.h"
#include "frame/popups/PopupTexts.h"
#include "lobby/EpisodeLevelInfo.h"
#include "lobby/LobbyEpisodeScrollItem.h"
#include "lobby/PopupEpisode.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/EventSystem.h"
#include "player/AccountProperties.h"
#include "player/MyInfo.h"
#include "services/AnalyticsManager.h"

namespace WenloSoft {

namespace {
constexpr const char* kOpenState = "lobby_open";

// Does nothing when no manager is alive. This row only ever passes false, when a stage is about to
// be entered.
void AllowLobbyDrag(bool allow) {
  if (GlobalManager* manager = GlobalManager::InstanceIfAny()) manager->enableLobbyDrag = allow;
}

// A swipe that starts on the row (an item, a number, an arrow) rather than on the background
// reaches the lobby's manager as a background swipe would, with its 50 px rule and its switch;
// being a drag, it also keeps the element it started on from taking it as a tap.
class RowSwipeRelay final : public Engine::Component,
                            public Engine::IBeginDragHandler,
                            public Engine::IDragHandler,
                            public Engine::IEndDragHandler {
 public:
  // Passes the press position rather than the current one: a drag is reported after the pointer
  // has already moved, so the current position would shorten the measured swipe.
  void OnBeginDrag(Engine::PointerEventData& event) override {
    if (GlobalManager* manager = GlobalManager::InstanceIfAny())
      manager->OnBackgroundDown(event.pressPosition);
  }
  // Empty because the swipe is judged from its two ends alone.
  void OnDrag(Engine::PointerEventData&) override {}
  void OnEndDrag(Engine::PointerEventData& event) override {
    if (GlobalManager* manager = GlobalManager::InstanceIfAny()) manager->OnBackgroundUp(event.position);
  }
};
}  // namespace

void LobbyEpisodeScroll::Awake() {
  Bind();
}

// Awake, Initialize and SelectItem all call this, in whichever order they come. The flag lets it
// run once; a second run would add the arrow listeners again, and one press would then move two
// episodes.
void LobbyEpisodeScroll::Bind() {
  if (_bound) return;
  _bound = true;
  Engine::GameObject& root = *gameObject();
  _transItemParent = FindElement(root, "_transItemParent");
  _centerMark = FindElement(root, "_centerMark");
  _rightMark = FindElement(root, "_rightMark");
  _btnPrev = FindComponent<Engine::Button>(root, "_btnPrev");
  _btnNext = FindComponent<Engine::Button>(root, "_btnNext");
  _levelInfo = root.GetComponentInChildren<EpisodeLevelInfo>(true);
  _animator = root.GetComponent<Engine::Animator>();
  if (!root.GetComponent<RowSwipeRelay>()) root.AddComponent<RowSwipeRelay>();
  // SelectItem dereferences _transItemParent without a check, so it must not stay null. With the
  // row itself as the fallback, the whole row slides instead of an inner holder.
  if (!_transItemParent) {
    WLDebug::LogError("LobbyEpisodeScroll: the row has no _transItemParent; the items go under the row");
    _transItemParent = &root;
  }
  if (_btnPrev)
    _btnPrev->onClick.AddListener([this] {
      PopupTexts::PlayEffect("menu_select");
      OnDragLobbyScroll(false);
    });
  if (_btnNext)
    _btnNext->onClick.AddListener([this] {
      PopupTexts::PlayEffect("menu_select");
      OnDragLobbyScroll(true);
    });
}

// ---------------------------------------------------------------- building

LobbyEpisodeScrollItem* LobbyEpisodeScroll::TakeItem(int32_t episode) {
  // The parked object is asked for first and the bundle only when there is none: episode 7 looks
  // for "LobbyItem_7", then for the asset "LobbyEpisodeScrollItem_7". Each failure is logged and
  // returns null, which Initialize takes as a gap.
  const std::string poolName = WLUtility::UseStringBuilder(POOL_NAME, episode);
  Engine::GameObject* object = nullptr;
  if (ObjectPoolManager* pool = ObjectPoolManager::Instance()) object = pool->Get(poolName);
  if (!object) {
    const std::string assetName = WLUtility::UseStringBuilder(ASSET_NAME, episode);
    ResourceManager* resources = ResourceManager::InstanceIfAny();
    std::shared_ptr<PrefabAsset> prefab;
    if (resources && resources->assetBundleLoaderResource)
      prefab =
          resources->assetBundleLoaderResource->GetAssetFromAssetBundle<PrefabAsset>(assetName, true, true);
    if (!prefab) {
      WLDebug::LogError(
          fmt::format("LobbyEpisodeScroll: the lobby item {} cannot be loaded; episode {} has no item",
                      assetName, episode));
      return nullptr;
    }
    object = prefab->Instantiate(_transItemParent);
    if (!object) {
      WLDebug::LogError(
          fmt::format("LobbyEpisodeScroll: the lobby item {} cannot be made; episode {} has no item",
                      assetName, episode));
      return nullptr;
    }
    // A newly made item gets the pool's name, so it looks the same as one that was preloaded and
    // parked.
    object->SetName(poolName);
  }
  auto* item = object->GetComponent<LobbyEpisodeScrollItem>();
  if (!item) {
    WLDebug::LogError(fmt::format(
        "LobbyEpisodeScroll: {} has no LobbyEpisodeScrollItem; episode {} has no item", poolName, episode));
    // Without its component the object can be neither placed nor shown by the row, so it is
    // destroyed instead of being left under the parent.
    Engine::GameObject::Destroy(object);
    return nullptr;
  }
  // The item's own number decides its place, its visibility and its pool name. Item 5 still saying
  // 4 would lie at 3 * spacing, on top of episode 4, and be parked under the wrong name.
  if (item->_episode != episode) {
    WLDebug::LogWarning(fmt::format("LobbyEpisodeScroll: {} says episode {}; it stands for episode {}",
                                    poolName, item->_episode, episode));
    item->_episode = episode;
  }
  return item;
}

void LobbyEpisodeScroll::Initialize() {
  Bind();
  // 1. The opening of a previous build stops.
  if (_openTask) StopRoutine(_openTask);
  _openTask = {};
  // 2. Spacing, the episode count, an empty row, the controls hidden while it is built.
  _space = MIN_SPACE;
  // The marks can only widen the row: 300 apart still gives 421, 500 apart gives 500.
  if (_centerMark && _rightMark)
    _space = std::max(MIN_SPACE,
                      _rightMark->rectTransform().position().x - _centerMark->rectTransform().position().x);
  _maxEpisode = WLDataManager::Instance().GetepisodeDatabase().GetEpisodeCount();
  _listScrollItem.clear();
  if (_btnPrev) _btnPrev->gameObject()->SetActive(false);
  if (_btnNext) _btnNext->gameObject()->SetActive(false);
  if (_levelInfo) _levelInfo->gameObject()->SetActive(false);
  _loadCount = 0;
  _entering = false;
  // 3-4. The items in episode order.
  for (int32_t n = 1; n <= _maxEpisode; ++n) {
    LobbyEpisodeScrollItem* item = TakeItem(n);
    // A missing item leaves the list shorter than the episode count. If episode 4 of 10 fails,
    // index 3 holds episode 5, so code must go by episode() and not by index.
    if (!item) continue;
    ++_loadCount;
    // Items outlive a lobby in the pool, so each one needs the callback of the present row, which
    // captures this.
    item->Initialize(_transItemParent, _space, [this](LobbyEpisodeScrollItem* touched, int32_t episode) {
      OnSelectEpisode(touched, episode);
    });
    _listScrollItem.push_back(item);
  }
  // 5. The controls, and the focus on the record's episode.
  if (_btnPrev) _btnPrev->gameObject()->SetActive(true);
  if (_btnNext) _btnNext->gameObject()->SetActive(true);
  if (_levelInfo) _levelInfo->gameObject()->SetActive(true);
  // Comes last because SelectItem relies on the spacing, the episode count, the filled list and an
  // active level panel.
  SelectItem(MyInfo::Instance().account().selectEpisode, true, false);
}

LobbyEpisodeScrollItem* LobbyEpisodeScroll::ItemOf(int32_t episode) const {
  for (LobbyEpisodeScrollItem* item : _listScrollItem)
    if (item->episode() == episode) return item;
  return nullptr;
}

// ---------------------------------------------------------------- focus

void LobbyEpisodeScroll::SelectItem(int32_t episode, bool isSmoothMove, bool isPlaySound) {
  // The upper bound below is at least 1 because std::clamp needs low <= high, even with no episode
  // rows. With 40 rows a recorded 55 becomes 40.
  Bind();
  // A record from another pack (or not read yet) may name an episode this pack does not have.
  episode = std::clamp(episode, 1, std::max(1, _maxEpisode));
  AccountProperties& record = MyInfo::Instance().account();
  // 1. The buttons at the ends.
  if (_btnPrev) _btnPrev->interactable = episode > 1;
  if (_btnNext) _btnNext->interactable = episode < _maxEpisode;
  // 2-3. A new episode starts at the highest level.
  if (episode != record.selectEpisode) record.selectLevel = record.highestLevel;
  // Written after the comparison above, which needs the old value. Selecting the same episode
  // again therefore keeps the level the player chose.
  record.selectEpisode = episode;
  _currentEpisode = episode;
  // 4. The row moves.
  Engine::Tweens::Kill(_transItemParent);
  // The parent moves left by as much as the item lies to the right: at spacing 421, episode 3 sits
  // at x 842 and the parent goes to -842. The slide still running is killed first, or two tweens
  // would pull at the same position.
  const Engine::Vector2 target{-static_cast<float>(episode - 1) * _space,
                               _transItemParent->rectTransform().anchoredPosition().y};
  if (isSmoothMove)
    Engine::Tweens::AnchorPos(*_transItemParent, target, DURATION);
  else
    _transItemParent->rectTransform().SetAnchoredPosition(target);
  // 5. Items from one before to three after the focused one's place (episode - 2 .. episode + 2
  // as 0-based places) show; the place is the item's own episode, so a gap shifts nothing.
  for (LobbyEpisodeScrollItem* item : _listScrollItem) {
    // With episode 5 in focus, places 3 to 7 pass, which are episodes 4 to 8.
    const int32_t place = item->episode() - 1;
    const bool bShow = place >= _currentEpisode - 2 && place <= _currentEpisode + 2;
    item->Select(episode, bShow, isSmoothMove);
  }
  // 6-7. The level panel, the opening and the numbers one by one.
  if (_levelInfo) _levelInfo->Refresh(episode);
  // Only the newest opening may run on; an older one would end early and show the balloon before
  // the current opening has finished.
  if (_openTask) StopRoutine(_openTask);
  _openTask = StartRoutine(PlayOpen());
  if (_levelInfo && _levelInfo->gameObject()->activeSelf()) _levelInfo->ShowNumberBySequence();
  // 8.
  if (isPlaySound) PopupTexts::PlayEffect("tf_move_theme");
}

Engine::Routine LobbyEpisodeScroll::PlayOpen() {
  if (_animator && _animator->HasState(kOpenState)) {
    _animator->SetEnabled(true);
    _animator->Play(kOpenState, 0, 0);
    // The length is read after Play, so it belongs to the state just started. The balloon waits
    // for it; with no animator or no such state it shows without a wait. ItemOf may find nothing
    // when the focus is on a gap.
    co_await Engine::WaitSeconds(_animator->GetCurrentStateInfo(0).length);
  }
  if (LobbyEpisodeScrollItem* focused = ItemOf(_currentEpisode)) focused->ShowBalloon();
}

void LobbyEpisodeScroll::OnDragLobbyScroll(bool isNext) {
  const int32_t target = _currentEpisode + (isNext ? 1 : -1);
  // SelectItem would clamp a target beyond the ends and replay the opening and the sound for the
  // same episode, so such a move stops here, before input is switched off.
  if (isNext ? target > _maxEpisode : target < 1) return;
  StartRoutine(InputOffForAFrame());
  SelectItem(target, true, true);
}

Engine::Routine LobbyEpisodeScroll::InputOffForAFrame() {
  // A second move cannot start in the frame of this one.
  Engine::Ref<Engine::EventSystem> events = Engine::EventSystem::current();
  if (!events) co_return;
  events->SetEnabled(false);
  co_await Engine::WaitFrames(1);
  // The Ref is tested again because the event system may have been destroyed during the wait. A
  // living one must be enabled again, or the screen would stay deaf to touches.
  if (events) events->SetEnabled(true);
}

void LobbyEpisodeScroll::PlayInitAni() {
  SelectItem(MyInfo::Instance().account().selectEpisode, true, false);
  if (_levelInfo) _levelInfo->Initialize();
  // Runs after SelectItem has started the opening, so every item begins without a balloon;
  // PlayOpen brings back the one in focus.
  for (LobbyEpisodeScrollItem* item : _listScrollItem) item->HideBalloonAtInit();
}

void LobbyEpisodeScroll::MoveNextLevel() {
  const AccountProperties& record = MyInfo::Instance().account();
  const int32_t highestEpisode = record.highestEpisode();
  // In the highest episode only the number moves on. From another episode the focus jumps to the
  // highest one, and that change also sets the record's level to the highest. On the last row, say
  // 12 of 12 with a highest episode of 13, nothing happens.
  if (_currentEpisode == highestEpisode) {
    if (_levelInfo) _levelInfo->SetNumber(record.highestLevel);
  } else if (_currentEpisode < _maxEpisode) {
    SelectItem(highestEpisode, true, true);
  }
}

void LobbyEpisodeScroll::RefreshLanguage() {
  if (_levelInfo) _levelInfo->RefreshLanguage();
}

void LobbyEpisodeScroll::Close() {
  // The opening stops before the list is emptied, since its last step looks up an item and shows
  // its balloon.
  if (_openTask) StopRoutine(_openTask);
  _openTask = {};
  ObjectPoolManager* pool = ObjectPoolManager::Instance();
  for (LobbyEpisodeScrollItem* item : _listScrollItem) {
    Engine::GameObject* object = item->gameObject();
    // A scale tween left running would go on changing the parked item, and its completion would
    // start the item's animation there.
    Engine::Tweens::Kill(object);
    // The key is built from the same pattern and number that TakeItem asks for.
    if (pool) pool->AddObject(WLUtility::UseStringBuilder(POOL_NAME, item->episode()), object);
  }
  _listScrollItem.clear();
}

// ---------------------------------------------------------------- entering

void LobbyEpisodeScroll::OnSelectEpisode(LobbyEpisodeScrollItem* item, int32_t episode) {
  // 1. A neighbour only takes the focus.
  if (episode != _currentEpisode) {
    SelectItem(episode, true, true);
    return;
  }
  const AccountProperties& record = MyInfo::Instance().account();
  const bool comingSoon = AccountProperties::IsComingSoon(episode);
  // 2. No level, or one not reached yet: the lock feedback.
  const int32_t level = _levelInfo ? _levelInfo->selectedLevel() : -1;
  if (level == -1 || level > record.highestLevel) {
    if (!comingSoon) PopupTexts::PlayEffect("tf_btn_lock");
    if (item) item->PlayCloseAni();
    return;
  }
  // 3.
  if (comingSoon || _entering) return;
  // 4. The first level of an episode whose video was never seen: the video first.
  const WLData_episodeRow* row = WLDataManager::Instance().GetepisodeRow(episode);
  // The watched mark is compared as a number: with 2 watched, episode 3 shows its video, but only
  // when entered at its start_level. Without a row the stage is entered directly.
  if (record.watchEpisodeVideo < episode && row && level == row->start_level) {
    AllowLobbyDrag(false);
    // Set before the popup opens, so another touch on the enter button cannot open a second one.
    _entering = true;
    // The popup may finish after this row is gone; the Ref then tests false and nothing is
    // entered.
    Engine::Ref<LobbyEpisodeScroll> self = this;
    PopupEpisode::Open(episode, [self, level] {
      if (self) self->EnterStage(level);
    });
    return;
  }
  // 5.
  EnterStage(level);
}

void LobbyEpisodeScroll::EnterStage(int32_t level) {
  GlobalManager* manager = GlobalManager::InstanceIfAny();
  // A scene change already under way wins, so the record and the analytics are left untouched.
  if (!manager || manager->isChangeScene) return;
  _entering = true;
  AllowLobbyDrag(false);
  AnalyticsManager::EventLog(AnalyticsEvents::MENU, AnalyticsEvents::PARAM_NAME, AnalyticsEvents::MENU_STAGE);
  // LoadScene is given only the scene, so the chosen level must be in the record before the call.
  MyInfo::Instance().account().selectLevel = level;
  WLDebug::Log(fmt::format("LobbyEpisodeScroll: level {} is entered", level));
  manager->LoadScene(E_Scene::InGame);
}

}  // namespace WenloSoft
