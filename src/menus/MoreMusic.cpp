/*
 * Runs a small music player in which a carousel picks the track and a playlist player sounds it.
 * The first Show loads the covers, then the clips, fills the carousel and the playlist from them
 * and ends in Opening; once they exist, Show goes to Opening directly. Track changes then come in
 * through OnEndScrollEvent, which stops the playlist, moves the selection and redraws the texts.
 * Previous and Next only scroll and raise isAutoPlay, which that handler reads when the scroll
 * ends. Track numbers and music rows count from 1, while carousel, playlist and currentIndex
 * positions count from 0.
 */
#include "menus/MoreMusic.h"

#include <cmath>

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/sound/SoundClipSource.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "menus/MoreUI.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/PlaylistPlayer.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/MyInfo.h"

namespace WenloSoft {

namespace {
// Elements looked up by name may be missing from a scene, so this helper and SetText skip a null
// pointer and callers need no check of their own.
void SetActive(Engine::GameObject* element, bool active) {
  if (element) element->SetActive(active);
}

void SetText(Engine::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

// An id without a row in the string table gives an empty text, so a label goes blank and does not
// keep its former words.
std::string LocalString(int32_t id) {
  const WLData_stringtableRow* row = WLDataManager::Instance().GetstringtableRow(id);
  return row ? row->GetLocalString() : std::string();
}

// Uses the sound object only if it already exists; without one there is nothing to mute and no log
// line is written.
void MuteBackgroundMusic(bool mute) {
  WLSound* sound = WLSound::InstanceIfAny();
  if (!sound) return;
  sound->bgm().Setmute(mute);
  WLDebug::Log(mute ? "Sound: the background music is muted for the music menu"
                    : "Sound: the background music is back after the music menu");
}
}  // namespace

// The item views.

void MusicScrollItem::WenloAwake() {
  Engine::GameObject& root = *gameObject();
  imgThumb = FindComponent<Engine::Image>(root, "imgThumb");
  goSelect = FindElement(root, "goSelect");
  off = FindElement(root, "off");
}

// Takes the 1-based track number, so track 1 gets picture 0. Without the frame or its loaded cover
// set the image is given no sprite.
void MusicScrollItem::SetThumbnail(int index_) {
  MoreUI* frame = MoreUI::InstanceIfAny();
  std::shared_ptr<const Sprites> covers = frame ? frame->pictureSets().spritesMusic : nullptr;
  if (imgThumb) imgThumb->SetSprite(covers ? covers->GetSprite(index_ - 1) : nullptr);
}

void MusicScrollItem::Select(bool isSelect_) {
  isSelect = isSelect_;
  SetActive(goSelect, isSelect_);
}

void MusicScrollItem::Refresh() {
  SetActive(off, false);
}

// The menu.

MoreMusic::MoreMusic() = default;
// Defined here and not in the header, because the unique_ptr needs the full PlaylistPlayer type to
// delete it and the header only declares that class.
MoreMusic::~MoreMusic() = default;

// Zero, negative, infinite and NaN lengths count as 0, since casting a non-finite double to an
// integer is undefined. Example: 75.9 becomes 75, then 75 / 60 = 1 and 75 % 60 = 15, so "01:15".
// Minutes are not folded into hours: 6000 seconds give "100:00".
std::string MoreMusic::SecondsToMS(double seconds) {
  const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
  return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

void MoreMusic::WenloAwake() {
  AbstractMoreMenu::WenloAwake();
  Engine::GameObject& root = *gameObject();
  scrollManager = FindComponent<Engine::SnapScroll>(root, "scrollManager");
  pageIndicator = FindComponent<Engine::PageIndicator>(root, "pageIndicator");
  openUI = FindElement(root, "openUI");
  closeUI = FindElement(root, "closeUI");
  btnPlay = FindComponent<Engine::Button>(root, "btnPlay");
  btnPause = FindComponent<Engine::Button>(root, "btnPause");
  btnNext = FindComponent<Engine::Button>(root, "btnNext");
  btnPrev = FindComponent<Engine::Button>(root, "btnPrev");
  sliderMusic = FindComponent<Engine::Slider>(root, "sliderMusic");
  txtCurrent = FindComponent<Engine::Text>(root, "txtCurrent");
  txtTotal = FindComponent<Engine::Text>(root, "txtTotal");
  txtTitle = FindComponent<Engine::Text>(root, "txtTitle");
  txtArtist = FindComponent<Engine::Text>(root, "txtArtist");
  aniIdle = FindComponent<Engine::Animator>(root, "aniIdle");
  // Created here, before any button listener can run, because the click handlers use the player
  // without a null check.
  musicManager = std::make_unique<Engine::PlaylistPlayer>(WLSound::Device());
  if (btnPlay) btnPlay->onClick.AddListener([this] { OnClickPlay(); });
  if (btnPause) btnPause->onClick.AddListener([this] { OnClickPause(); });
  if (btnNext) btnNext->onClick.AddListener([this] { OnClickNext(); });
  if (btnPrev) btnPrev->onClick.AddListener([this] { OnClickPrev(); });
  if (!scrollManager) WLDebug::LogError("MoreMusic: the menu has no carousel scrollManager");
  SetActive(closeUI, false);
}

// Clears the old texts and mutes the game's music before any loading starts, so both already hold
// while the covers and clips are on their way.
void MoreMusic::Show() {
  PlayDecoration(ANI_IDLE);
  for (Engine::Text* text : {txtCurrent, txtTotal, txtTitle, txtArtist}) SetText(text, "");
  MuteBackgroundMusic(true);
  // Remembers that the mute came from this menu; Hide lifts the mute only when this is set.
  _muted = true;
  totalCount = static_cast<int>(WLDataManager::Instance().GetmusicDatabase().Count());
  // No cells and no clips means nothing has been built yet. Opening must then wait for the load,
  // so this branch returns and BuildItems opens the menu at the end.
  if (listScrollItem.empty() && musicManager->clipCount() == 0) {
    MoreUI* frame = moreUI();
    if (!frame) {
      WLDebug::LogError("MoreMusic: the music menu is not inside the More frame");
      return;
    }
    // The load may answer after the menu is gone, so the callback holds a Ref that it can test
    // instead of a bare this.
    Engine::Ref<MoreMusic> self = this;
    frame->pictureSets().Load(LobbyPictureSet::Music, [self] {
      if (self) self->LoadTracks();
    });
    return;
  }
  for (MusicScrollItem* item : listScrollItem) item->Refresh();
  Opening(false);
}

void MoreMusic::LoadTracks() {
  // The covers are in; the clips of the same object come over frames. The menu opens when the
  // last has answered (a clip that cannot be had is silent, with a length of 0).
  if (_loadingTracks) return;
  MoreUI* frame = moreUI();
  std::shared_ptr<const MusicAudioClips> names = frame ? frame->pictureSets().musicAudioClips : nullptr;
  const size_t count = names ? names->audioClips.size() : 0;
  // Without a clip list the menu is still built: every playlist entry is then null and each track
  // shows a length of 00:00.
  if (count == 0) {
    BuildItems({});
    return;
  }
  // Set before the first request, so a second call of LoadTracks during the load returns at once
  // and the playlist is not filled twice.
  _loadingTracks = true;
  struct Pending {
    std::vector<Engine::AudioClipPtr> clips;
    size_t answered = 0;
  };
  // Shared by all the callbacks, which outlive this call. Each one writes only its own slot i, so
  // clips may arrive in any order and still line up with their tracks.
  auto pending = std::make_shared<Pending>();
  pending->clips.resize(count);
  Engine::Ref<MoreMusic> self = this;
  for (size_t i = 0; i < count; ++i) {
    RequestSoundClip(names->audioClips[i], [self, pending, i, count](Engine::AudioClipPtr clip) {
      pending->clips[i] = std::move(clip);
      // The count goes up even when the menu is gone. With 17 clips the first 16 answers return
      // here, and the seventeenth goes on to build the menu if it still exists.
      if (++pending->answered < count || !self) return;
      self->_loadingTracks = false;
      self->BuildItems(std::move(pending->clips));
    });
  }
}

void MoreMusic::BuildItems(std::vector<Engine::AudioClipPtr> clips) {
  if (scrollManager) {
    // The carousel gets one cell per music row, not per clip, so the data table decides how many
    // tracks there are.
    scrollManager->SetItemCount(totalCount);
    listScrollItem.clear();
    for (int k = 1; k <= totalCount; ++k) {
      Engine::GameObject* cell = scrollManager->GetItem(k - 1);
      auto* item = cell ? cell->GetComponent<MusicScrollItem>() : nullptr;
      if (!item) {
        WLDebug::LogError("MoreMusic: the carousel's cell has no MusicScrollItem");
        continue;
      }
      item->musicManager = this;
      item->isSelect = false;
      item->index = k;
      item->SetThumbnail(k);
      item->Refresh();
      listScrollItem.push_back(item);
    }
    if (pageIndicator) {
      pageIndicator->SetVisibleCount(PAGE_NUMBERS);
      pageIndicator->SetScroll(scrollManager);
    }
    scrollManager->onEndScroll.AddListener([this](int index) { OnEndScrollEvent(index); });
  }
  // Playlist position k - 1 plays track k; a table longer than the clip list plays nothing there.
  for (int k = 1; k <= totalCount; ++k)
    musicManager->AddClip(static_cast<size_t>(k - 1) < clips.size() ? clips[static_cast<size_t>(k - 1)]
                                                                    : nullptr);
  Opening(true);
}

// Puts the menu in its starting state: shown, stopped and on the first track, with the volume
// taken from the player's BGM option.
void MoreMusic::Opening(bool first) {
  AbstractMoreMenu::Show();
  // Must come before OnEndScrollEvent(0). With currentIndex still at 0 from an earlier opening,
  // that call would take its same-track exit and neither stop the playlist nor renew the texts.
  currentIndex = -1;
  if (scrollManager) scrollManager->ScrollTo(0, false, false);
  (void)first;  // the first opening's carousel is new, later ones are centred back on track 1
  ShowPlay(true);
  OnEndScrollEvent(0);
  SetInfo(currentIndex);
  musicManager->SetAutoAdvance(false);
  musicManager->SetVolume(MyInfo::Instance().option().bgmVolume);
}

void MoreMusic::ShowPlay(bool showPlay) {
  if (btnPlay) SetActive(btnPlay->gameObject(), showPlay);
  if (btnPause) SetActive(btnPause->gameObject(), !showPlay);
}

// Brings the reported position into range before using it. With 17 tracks, 17 % 17 gives 0 and -1
// + 17 gives 16. With no tracks the modulo is skipped, which avoids a division by zero.
void MoreMusic::OnEndScrollEvent(int index) {
  if (totalCount > 0 && index >= totalCount) index %= totalCount;
  if (index < 0) index += totalCount;
  // The carousel came to rest on the track it left, so a playing track goes on undisturbed and
  // only the selection mark is renewed.
  if (index == currentIndex) {
    if (selectedItem) selectedItem->Select(true);
    return;
  }
  currentIndex = index;
  if (selectedItem) selectedItem->Select(false);
  selectedItem = index >= 0 && index < static_cast<int>(listScrollItem.size())
                     ? listScrollItem[static_cast<size_t>(index)]
                     : nullptr;
  if (selectedItem) selectedItem->Select(true);
  SetActive(openUI, true);
  SetActive(closeUI, false);
  // Stops the old track before the new one is shown or started, whether the change came from a
  // swipe or from a button.
  musicManager->Stop();
  SetInfo(index);
  if (isAutoPlay) {
    PlayMusic(index);
    ShowPlay(false);
  } else {
    ShowPlay(true);
  }
  // The request counts for one track change only; a later swipe finds it false and leaves the new
  // track stopped.
  isAutoPlay = false;
  if (pageIndicator && scrollManager && index >= 0) pageIndicator->Show(index, scrollManager->itemCount());
}

// Fills the labels from music row index + 1 and the times from the clip at playlist position
// index. A missing row leaves title and artist blank; a missing clip gives a slider range of 0 to
// 0 and a total of 00:00.
void MoreMusic::SetInfo(int index) {
  const WLData_musicRow* row = index >= 0 ? WLDataManager::Instance().GetmusicRow(index + 1) : nullptr;
  SetText(txtTitle, row ? LocalString(row->music_title) : std::string());
  SetText(txtArtist, row ? LocalString(row->artist_name) : std::string());
  Engine::AudioClipPtr clip = musicManager->ClipAt(index);
  const double length = clip ? clip->length() : 0.0;
  if (sliderMusic) {
    sliderMusic->minValue = 0;
    sliderMusic->maxValue = static_cast<float>(length);
    sliderMusic->SetValueWithoutNotify(0);
  }
  SetText(txtCurrent, SecondsToMS(0));
  SetText(txtTotal, SecondsToMS(length));
}

// A saved position above zero means a resume: the playlist keeps its own track and index is not
// used. Otherwise the track at index is selected first and starts from there.
void MoreMusic::PlayMusic(int index) {
  const bool resume = musicManager->savedPosition() > 0;
  if (!resume) musicManager->SetTrack(index);
  musicManager->Play();
  // Where the track starts in the output stream, for the sound capture.
  Engine::AudioClipPtr clip = musicManager->ClipAt(musicManager->track());
  WLDebug::Log(fmt::format("Sound: track \"{}\" {} at output frame {}", clip ? clip->name() : std::string(),
                           resume ? "resumes" : "starts", WLSound::Device().mixer().playedFrames()));
}

void MoreMusic::OnClickPlay() {
  WLSound::Instance()->effect().Play("menu_select");
  PlayMusic(currentIndex);
  ShowPlay(false);
}

void MoreMusic::OnClickPause() {
  WLSound::Instance()->effect().Play("menu_select");
  musicManager->Pause();
  ShowPlay(true);
}

void MoreMusic::OnClickNext() {
  WLSound::Instance()->effect().Play("menu_select");
  ShowPlay(true);
  // Playback does not start here. Step asks for the scroll, and OnEndScrollEvent starts the track
  // on arrival.
  Step(+1);
}

void MoreMusic::OnClickPrev() {
  WLSound::Instance()->effect().Play("menu_select");
  ShowPlay(true);
  Step(-1);
}

void MoreMusic::Step(int delta) {
  isAutoPlay = true;
  if (!scrollManager || totalCount <= 0) return;
  // The carousel's navigation wraps round: after the last track comes the first.
  const int from = currentIndex >= 0 ? currentIndex : scrollManager->currentIndex();
  // The second + totalCount is needed because % keeps the sign in C++. From position 0 going back
  // among 17 tracks: -1 % 17 is -1, plus 17 is 16, the last track. From 16 going forward: 17 % 17
  // is 0.
  const int to = ((from + delta) % totalCount + totalCount) % totalCount;
  scrollManager->ScrollTo(to, true);
}

void MoreMusic::Update() {
  // Runs on unscaled time, so a changed game time scale does not affect the player, and comes
  // before the isPlaying test so that the player is updated in every state.
  musicManager->Update(Engine::App().GetTime().unscaledDeltaTime());
  if (!musicManager->isPlaying()) return;
  const double t = musicManager->time();
  // Moves the handle without a change event, because this is the player reporting its position and
  // not the user dragging.
  if (sliderMusic) sliderMusic->SetValueWithoutNotify(static_cast<float>(t));
  SetText(txtCurrent, SecondsToMS(t));
  // Near the end the track is set to start again instead of ending.
  if (t >= musicManager->length() - REPEAT_BEFORE_END && !musicManager->repeat())
    musicManager->SetRepeat(true);
}

void MoreMusic::Hide() {
  AbstractMoreMenu::Hide();
  // Silences the menu's track before the background music returns, so the two do not sound
  // together.
  musicManager->StopNow();
  if (_muted) MuteBackgroundMusic(false);
  _muted = false;
}

// The player is made in WenloAwake, so the pointer is tested here in case the object is disabled
// without having been through it.
void MoreMusic::OnDisable() {
  // The menu's track falls silent with the menu, however it went (its frame closing, the scene).
  if (musicManager) musicManager->StopNow();
}

void MoreMusic::PlayDecoration(const char* state) {
  if (aniIdle && aniIdle->HasState(state)) aniIdle->Play(state);
}

// A touch cancels the waiting routine and puts the decoration back to idle; the five seconds start
// anew at the next release.
void MoreMusic::OnPointerDown(Engine::PointerEventData& event) {
  (void)event;
  if (_loopTask) StopRoutine(_loopTask);
  _loopTask = {};
  PlayDecoration(ANI_IDLE);
}

void MoreMusic::OnPointerUp(Engine::PointerEventData& event) {
  (void)event;
  // A second release replaces the pending wait, so at most one routine is waiting at a time.
  if (_loopTask) StopRoutine(_loopTask);
  _loopTask = StartRoutine(LoopAfterTouch());
}

Engine::Routine MoreMusic::LoopAfterTouch() {
  co_await Engine::WaitSeconds(LOOP_AFTER_TOUCH);
  // Drops the handle as the wait is over, so later touches do not try to stop a routine that is
  // already finishing. Whether music plays is tested now, not at the moment of release.
  _loopTask = {};
  if (musicManager->isPlaying()) PlayDecoration(ANI_LOOP);
}

}  // namespace WenloSoft
