/*
 * Fills the memories panel for one episode and starts the viewer on its video. Elements are looked
 * up once in Awake, and the list and viewer are handed in through Initialize; after that, SetData
 * redraws the panel from the player's progress, the episode table and the loaded picture sets. The
 * episode number it stores is what OnClickPlay later opens, so SetData has to come first. A
 * background animation may still be waiting when SetData returns, and the next call cancels that
 * wait.
 */
#include "menus/MemoryInfo.h"

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "data/WLStringIds.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/WLUtility.h"
#include "frame/popups/PopupTexts.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "menus/MemoryDetailView.h"
#include "menus/MoreUI.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Text.h"
#include "player/MyInfo.h"

namespace WenloSoft {

namespace {
constexpr const char* SCROLL_STATE = "MemoryScroll";

// Elements that were not found stay null, and these two helpers let SetData run on without them.
void SetText(Engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

void PlayState(Engine::Animator* animator, const char* state) {
  if (animator) animator->Play(state);
}
}  // namespace

void MemoryInfo::Awake() {
  Engine::GameObject& root = *gameObject();
  txtEpisode = FindComponent<Engine::Text>(root, "txtEpisode");
  txtTitle = FindComponent<Engine::Text>(root, "txtTitle");
  txtDesc = FindComponent<Engine::Text>(root, "txtDesc");
  txtDescEng = FindComponent<Engine::Text>(root, "txtDescEng");
  btnPlay = FindComponent<Engine::Button>(root, "btnPlay");
  disableImage = FindComponent<Engine::Image>(root, "disableImage");
  aniPreview = FindComponent<Engine::Animator>(root, "aniPreview");
  aniBackground = FindComponent<Engine::Animator>(root, "aniBackground");
  previewImages.clear();
  // Frames must be numbered from 0 without a gap, because the search ends at the first missing
  // number: with previewImage_0, previewImage_1 and previewImage_3, two are kept.
  if (aniPreview)
    for (int i = 0;; ++i) {
      auto* image =
          FindComponent<Engine::Image>(*aniPreview->gameObject(), fmt::format("previewImage_{}", i));
      if (!image) break;
      previewImages.push_back(image);
    }
  if (btnPlay) btnPlay->onClick.AddListener([this] { OnClickPlay(); });
  if (!btnPlay || !aniPreview || !aniBackground)
    WLDebug::LogError("MemoryInfo: the panel lacks btnPlay, aniPreview or aniBackground");
}

void MemoryInfo::Initialize(Engine::SnapScroll* scroller_, MemoryDetailView* detailView_) {
  scroller = scroller_;
  detailView = detailView_;
}

void MemoryInfo::SetData(int32_t episode_, bool isInit) {
  episode = episode_;
  // The account value acts as the highest watched episode: at 3, episodes 1 to 3 are watched and
  // episode 4 is locked.
  isWatched = MyInfo::Instance().account().watchEpisodeVideo >= episode;
  if (btnPlay) btnPlay->gameObject()->SetActive(isWatched);

  // An episode without a table row leaves the four texts as they were.
  if (const WLData_episodeRow* row = WLDataManager::Instance().GetepisodeRow(episode)) {
    SetText(txtEpisode,
            WLUtility::UseStringBuilder(PopupTexts::LocalString(WLStringIds::EPISODE_NUMBER), episode));
    SetText(txtTitle, PopupTexts::LocalString(row->episode_text_title));
    SetText(txtDesc, PopupTexts::LocalString(row->episode_text));
    SetText(txtDescEng, PopupTexts::LocalString(row->episode_text_eng));
  }

  MoreUI* frame = MoreUI::InstanceIfAny();
  const auto& previews = frame ? frame->pictureSets().spritesMemoryPreview : nullptr;
  // Episodes count from 1 and pictures from 0, so episode 4 reads entry 3. The test keeps an
  // episode of 0 or less from wrapping round to a huge size_t.
  const size_t at = static_cast<size_t>(episode > 0 ? episode - 1 : 0);
  if (isWatched) {
    // With no preview set, or no entry for this episode, the images are cleared rather than left
    // showing the previous episode's frames.
    const Sprites* frames = previews && at < previews->sprites.size() ? &previews->sprites[at] : nullptr;
    for (size_t i = 0; i < previewImages.size(); ++i)
      previewImages[i]->SetSprite(frames ? frames->GetSprite(static_cast<int>(i)) : nullptr);
    PlayState(aniPreview, "loop");
  } else {
    if (disableImage)
      disableImage->SetSprite(previews ? previews->disableSprites.GetSprite(static_cast<int>(at)) : nullptr);
    PlayState(aniPreview, "idle");
  }

  const char* background = isWatched ? "MemoryShow" : "MemoryLock";
  // Without this stop, going quickly from a watched to a locked episode could let the older wait
  // end later and play "MemoryShow" over the new state.
  if (_backgroundTask) StopRoutine(_backgroundTask);
  _backgroundTask = {};
  if (isInit || !aniBackground) {
    PlayState(aniBackground, background);
    return;
  }
  aniBackground->Play(SCROLL_STATE);
  _backgroundTask = StartRoutine(BackgroundAfterScroll(background));
}

// The pointer is kept across the wait, so the text must outlive it; SetData passes string
// literals, which do.
Engine::Routine MemoryInfo::BackgroundAfterScroll(const char* state) {
  // The scroll animation ends at normalized time 1 (or when something else replaced it).
  co_await Engine::WaitUntil([this] {
    const Engine::AnimatorStateInfo info = aniBackground->GetCurrentStateInfo();
    return !info.IsName(SCROLL_STATE) || info.normalizedTime >= 1;
  });
  aniBackground->Play(state);
}

void MemoryInfo::OnClickPlay() {
  if (!detailView) return;
  WLSound* sound = WLSound::Instance();
  sound->effect().Play("menu_select");
  if (scroller) scroller->SetScrollable(false);
  // The music goes silent while the memory plays and comes back as it was (a player who muted
  // it in the options keeps it muted).
  const bool wasMuted = sound->bgm().mute();
  sound->bgm().Setmute(true);
  Engine::Ref<Engine::SnapScroll> list = scroller;
  // The viewer is given the 0-based position, so episode 4 is passed as 3. The callback holds the
  // list reference and the old mute state instead of this, and tests the list again when it runs.
  detailView->SetData(episode - 1, [list, wasMuted] {
    if (list) list->SetScrollable(true);
    if (WLSound* s = WLSound::InstanceIfAny(); s && !wasMuted) s->bgm().Setmute(false);
  });
}

}  // namespace WenloSoft
