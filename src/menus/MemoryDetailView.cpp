/*
 * Plays one episode's video under controls that fade away on a timer. SetData subscribes to the
 * player's events and starts PlaySequence, which waits frame by frame until the video is prepared
 * and then starts it. The click handlers and player events change the playback, while Update
 * copies the player's state to the progress bar, caption and buttons. Each delay is a routine
 * whose handle is kept in a member, so that a new click can restart it and Hide can stop them all
 * before it lets go of the events and runs onHide.
 */
#include "menus/MemoryDetailView.h"

#include <fmt/format.h>

#include <cmath>

#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "menus/MoreMemoryVideo.h"
#include "menus/VideoCaption.h"
#include "platform/core/Application.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayerComponent.h"
#include "player/MyInfo.h"

namespace WenloSoft {

namespace {
constexpr const char* WHO = "MemoryDetailView";

void Effect() {
  WLSound::Instance()->effect().Play("menu_select");
}

void SetActive(Engine::GameObject* object, bool active) {
  // Objects already in the wanted state are left alone, which matters because Update sets the
  // buttons every frame.
  if (object && object->activeSelf() != active) object->SetActive(active);
}

template <class T>
void SetActive(T* component, bool active) {
  if (component) SetActive(component->gameObject(), active);
}
}  // namespace

// ---------------------------------------------------------------- creation

void MemoryDetailView::WenloAwake() {
  Engine::GameObject& root = *gameObject();
  // A missing button is logged and stored as null; the SetActive helpers accept that.
  auto button = [&](const char* name, void (MemoryDetailView::*action)()) {
    Engine::Button* b = FindComponent<Engine::Button>(root, name);
    if (b)
      b->onClick.AddListener([this, action] { (this->*action)(); });
    else
      WLDebug::LogError(fmt::format("{}: no button {}", WHO, name));
    return b;
  };
  auto seek = [&](const char* name, double seconds) {
    Engine::Button* b = FindComponent<Engine::Button>(root, name);
    if (b)
      b->onClick.AddListener([this, seconds] { OnClickSeek(seconds); });
    else
      WLDebug::LogError(fmt::format("{}: no button {}", WHO, name));
    return b;
  };
  btnX = button("btnX", &MemoryDetailView::OnClickClose);
  btnShowUI = button("btnShowUI", &MemoryDetailView::OnClickShowUI);
  btnPlay = button("btnPlay", &MemoryDetailView::OnClickPlay);
  btnPause = button("btnPause", &MemoryDetailView::OnClickPause);
  btnReplay = button("btnReplay", &MemoryDetailView::OnClickReplay);
  btnPrev = seek("btnPrev", -30);
  btnNext = seek("btnNext", 30);
  btnPrev10s = seek("btnPrev10s", -10);
  btnNext10s = seek("btnNext10s", 10);
  cgButtons = FindComponent<Engine::CanvasGroup>(root, "cgButtons");
  imgPregress = FindComponent<Engine::Image>(root, "imgPregress");
  goProgress = FindElement(root, "goProgress");
  mScreen = FindComponent<Engine::RawImage>(root, "mScreen");
  mVideoPlayer = FindComponent<Engine::VideoPlayerComponent>(root, "mVideoPlayer");
  videoCaption = FindComponent<VideoCaption>(root, "videoCaption");
  if (!mScreen || !mVideoPlayer)
    WLDebug::LogError(fmt::format("{}: the screen mScreen or the player mVideoPlayer is missing", WHO));
  if (mVideoPlayer) mVideoPlayer->SetAudioDevice(&WLSound::Device());
}

void MemoryDetailView::WenloOnDestroy() {
  // The exchange empties onHide before calling it, so Hide and destruction together run it at most
  // once.
  if (auto action = std::exchange(onHide, {})) action();
}

Engine::VideoPlayer* MemoryDetailView::player() const {
  return mVideoPlayer ? &mVideoPlayer->player() : nullptr;
}

// A true result also means player() is not null, which is why methods that return early on false
// use the pointer unchecked.
bool MemoryDetailView::IsPrepared() const {
  return mVideoPlayer && mVideoPlayer->hasPlayer() && mVideoPlayer->player().isPrepared();
}

// ---------------------------------------------------------------- opening

void MemoryDetailView::SetData(int32_t index, std::function<void()> onHide_) {
  onHide = std::move(onHide_);
  Engine::VideoPlayer* video = player();
  if (video) {
    video->SetAudioVolume(0, MyInfo::Instance().option().bgmVolume);
    // Opening again without a Hide in between would otherwise leave the old handlers attached, and
    // one end of video would be handled twice.
    Unsubscribe();
    _endHandle = video->onEndReached.Add([this] { OnCompleteVideo(); });
    _seekHandle = video->onSeekCompleted.Add([this] { OnSeekCompleted(); });
  }
  DisplayBehaviour::Show();
  // A sequence still preparing the previous episode must not go on beside the new one.
  if (_sequenceTask) StopRoutine(_sequenceTask);
  _sequenceTask = StartRoutine(PlaySequence(index + 1));
}

Engine::Routine MemoryDetailView::PlaySequence(int32_t episode) {
  if (videoCaption) videoCaption->SetData(episode);
  co_await Engine::WaitFrames(1);
  CancelAutoHide();
  if (_fade) _fade.Kill();
  SetActive(cgButtons, false);
  SetActive(goProgress, false);
  SetActive(mScreen, false);
  SetActive(btnShowUI, false);
  co_await Engine::WaitFrames(1);
  Engine::VideoPlayer* video = player();
  const std::string path = MemoryVideo::PathOf(episode, WHO);
  // Leaving here keeps the screen and controls hidden as set above.
  if (!video || path.empty() || !MemoryVideo::Exists(path, episode, WHO)) co_return;
  video->Prepare(path);
  while (!video->isPrepared()) {
    // Without this test a video that fails to prepare would keep the loop waiting forever.
    if (video->hasError()) {
      WLDebug::LogError(fmt::format("{}: the memory of episode {} cannot be played", WHO, episode));
      co_return;
    }
    co_await Engine::WaitFrames(1);
  }
  mVideoPlayer->SetScreen(mScreen);
  totalFrame = video->frameCount();
  // Has to be false before HideControls, which does nothing on a complete video.
  isComplete = false;
  PlayVideo();
  SetButtonState(false);
  HideControls();
}

// ---------------------------------------------------------------- playing

void MemoryDetailView::PlayVideo() {
  if (!IsPrepared()) return;
  isComplete = false;
  player()->Play();
  SetActive(mScreen, true);
  SetActive(btnShowUI, true);
}

void MemoryDetailView::PauseVideo() {
  if (!IsPrepared()) return;
  player()->Pause();
}

bool MemoryDetailView::IsComplete() const {
  if (isComplete) return true;
  if (!IsPrepared()) return false;
  const Engine::VideoPlayer& video = mVideoPlayer->player();
  // Whole seconds are compared, so the end counts as reached slightly early: with a length of 61.7
  // s, a clock at 61.0 is complete and one at 60.9 is not.
  return std::floor(video.clockTime()) >= std::floor(video.length());
}

void MemoryDetailView::Update() {
  if (!IsPrepared()) {
    if (imgPregress) imgPregress->SetFillAmount(0);
    return;
  }
  const Engine::VideoPlayer& video = mVideoPlayer->player();
  const double length = video.length();
  // A length of 0 gives an empty bar instead of a division by zero; 30 s of 120 s gives 0.25.
  const double fill = IsComplete() ? 1.0 : (length > 0 ? video.time() / length : 0.0);
  if (imgPregress) imgPregress->SetFillAmount(static_cast<float>(fill));
  if (videoCaption) videoCaption->SetText(video.time());
  SetButtonState(video.isPaused());
}

// Exactly one of the three is shown: Pause while playing, Replay when paused at the end, Play when
// paused elsewhere.
void MemoryDetailView::SetButtonState(bool paused) {
  SetActive(btnPause, !paused);
  SetActive(btnReplay, paused && isComplete);
  SetActive(btnPlay, paused && !isComplete);
}

// ---------------------------------------------------------------- controls

bool MemoryDetailView::areControlsShown() const {
  return cgButtons && cgButtons->gameObject()->activeSelf();
}

// Any running fade is killed, because a fade-out that finished later would deactivate the controls
// just shown.
void MemoryDetailView::ShowControls() {
  SetActive(cgButtons, true);
  SetActive(goProgress, true);
  if (!cgButtons) return;
  if (_fade) _fade.Kill();
  _fade = Engine::Tweens::Fade(*cgButtons, 1, FADE_SECONDS);
}

void MemoryDetailView::HideControls() {
  // A finished video keeps its controls up, so that Replay stays within reach.
  if (isComplete) return;
  SetActive(goProgress, false);
  if (!cgButtons) return;
  if (_fade) _fade.Kill();
  // The group is deactivated only after the fade has run, and the Ref is tested because the group
  // may be gone by then.
  Engine::Ref<Engine::CanvasGroup> group = cgButtons;
  _fade = Engine::Tweens::Fade(*cgButtons, 0, FADE_SECONDS).OnComplete([group] {
    if (group) group->gameObject()->SetActive(false);
  });
}

void MemoryDetailView::RestartAutoHide() {
  CancelAutoHide();
  _autoHideTask = StartRoutine(AutoHide());
}

void MemoryDetailView::CancelAutoHide() {
  if (_autoHideTask) StopRoutine(_autoHideTask);
  _autoHideTask = {};
}

Engine::Routine MemoryDetailView::AutoHide() {
  co_await Engine::WaitSeconds(AUTO_HIDE_SECONDS);
  // Cleared first, so isAutoHidePending turns false and no later cancel tries to stop this
  // finished routine.
  _autoHideTask = {};
  HideControls();
}

void MemoryDetailView::OnClickShowUI() {
  ShowControls();
  RestartAutoHide();
}

void MemoryDetailView::OnClickPlay() {
  Effect();
  PlayVideo();
  CancelAutoHide();
  // Sets the buttons at once instead of waiting for the next Update.
  SetButtonState(false);
  RestartAutoHide();
}

void MemoryDetailView::OnClickPause() {
  Effect();
  PauseStep();
}

// Shared by the pause button and the end of the video. The timer is cancelled, so the controls
// stay up while paused.
void MemoryDetailView::PauseStep() {
  PauseVideo();
  CancelAutoHide();
  SetButtonState(true);
  ShowControls();
}

void MemoryDetailView::OnClickReplay() {
  if (!IsPrepared()) return;
  // isComplete is left set until PlayVideo clears it, so if this jump completes during the delay,
  // OnSeekCompleted returns and does not start playback early. Another click starts the delay
  // again.
  player()->SetFrame(0);
  if (_replayTask) StopRoutine(_replayTask);
  _replayTask = StartRoutine(ReplayAfterDelay());
}

Engine::Routine MemoryDetailView::ReplayAfterDelay() {
  co_await Engine::WaitSeconds(REPLAY_DELAY_SECONDS);
  _replayTask = {};
  OnClickPlay();
}

void MemoryDetailView::OnClickSeek(double seconds) {
  if (isWait || !IsPrepared()) return;
  // Further seeks are ignored until SeekWait clears the flag.
  isWait = true;
  if (_seekWaitTask) StopRoutine(_seekWaitTask);
  _seekWaitTask = StartRoutine(SeekWait());
  Engine::VideoPlayer& video = *player();
  // Cleared before the jump; with it still set, OnSeekCompleted would return and the video would
  // stay paused at the end.
  if (seconds < 0) {
    isComplete = false;
    SetButtonState(video.isPaused());
  }
  Effect();
  double to = video.time() + seconds;
  // Going back 10 s from 4 s gives -6, which becomes 0.
  if (to <= 0) to = 0;
  video.SetTime(to);
  // While paused the timer is left alone; OnSeekCompleted starts it once playback resumes.
  if (video.isPlaying()) RestartAutoHide();
}

Engine::Routine MemoryDetailView::SeekWait() {
  co_await Engine::WaitSeconds(SEEK_WAIT_SECONDS);
  _seekWaitTask = {};
  isWait = false;
}

// ---------------------------------------------------------------- player events

void MemoryDetailView::OnSeekCompleted() {
  if (IsComplete()) return;
  // Read before PlayVideo, which ends the paused state.
  const bool wasPaused = player()->isPaused();
  PlayVideo();
  // Resumed from the paused state: the controls that pause left up go on the usual timer.
  if (wasPaused && areControlsShown()) RestartAutoHide();
}

void MemoryDetailView::OnCompleteVideo() {
  Engine::VideoPlayer& video = *player();
  video.SetTime(video.length());
  if (imgPregress) imgPregress->SetFillAmount(1);
  // Set before PauseStep, so that its button update picks Replay over Play, and before SetFrame,
  // so that the completion of that jump does not resume playback.
  isComplete = true;
  video.SetFrame(totalFrame);
  PauseStep();
}

// ---------------------------------------------------------------- closing

void MemoryDetailView::OnClickClose() {
  Effect();
  Hide();
}

void MemoryDetailView::Hide() {
  for (Engine::RoutineHandle* task : {&_sequenceTask, &_autoHideTask, &_seekWaitTask, &_replayTask}) {
    if (*task) StopRoutine(*task);
    *task = {};
  }
  if (_fade) _fade.Kill();
  // SeekWait, which normally clears this, may just have been stopped; a flag left set would block
  // every seek after the viewer opens again.
  isWait = false;
  DisplayBehaviour::Hide();  // the player stops with its element
  Unsubscribe();
  // Runs last, when the viewer is already hidden and its events are released, so the callback may
  // open it again.
  if (auto action = std::exchange(onHide, {})) action();
}

void MemoryDetailView::Unsubscribe() {
  if (!mVideoPlayer || !mVideoPlayer->hasPlayer()) return;
  Engine::VideoPlayer& video = mVideoPlayer->player();
  if (_endHandle) video.onEndReached.Remove(_endHandle);
  if (_seekHandle) video.onSeekCompleted.Remove(_seekHandle);
  // Zero marks a handle as not subscribed, which makes repeated calls harmless.
  _endHandle = _seekHandle = 0;
}

void RegisterMenuVideoComponents() {
  // The static's initializer runs once, so the screens that need these components can each call
  // this function.
  static const bool registered = [] {
    Engine::RegisterVideoComponents();
    RegisterVideoCaptionComponents();
    Engine::ComponentRegistry::Instance().Register<MemoryDetailView>("MemoryDetailView");
    return true;
  }();
  (void)registered;
}

}  // namespace WenloSoft
