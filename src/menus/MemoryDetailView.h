// MemoryDetailView: the memories menu's full-screen viewer of one episode's video, with timed
// subtitles (VideoCaption) and controls that hide by themselves while the video plays.
// - SetData(index, onHide), index = episode - 1: the video's sound at the music volume option,
//   the player's end-reached and seek-completed events subscribed, the viewer shown; then, one
//   step a frame: the caption given the episode; the controls, the progress bar and the screen
//   hidden; the file prepared and waited for frame by frame; once prepared the picture goes on
//   the screen, totalFrame is kept, the video plays with the buttons in the playing state and
//   the controls hidden. A missing or unreadable video leaves the viewer dark with its close
//   button (logged).
// - btnShowUI (over the video): shows the controls and restarts the auto-hide (3 s, then the
//   controls fade out over 0.2 s; never while the video is complete).
// - Play / Pause / Replay (frame 0, then Play 0.1 s later); seeks of -30, +30, -10, +10 s
//   (ignored within 0.5 s of the last one; below 0 goes to 0; a backward seek clears the
//   completion; a seek that completes on a video that is not complete plays it, so a seek from
//   the paused state resumes playback). Every button plays "menu_select".
// - The end of the video: complete, the progress bar full, paused on the last frame with the
//   controls up and Replay in place of Play.
// - Every frame while shown: the progress bar (0 until prepared, 1 when complete, else time over
//   length), the caption for the video's time, the buttons from the player's paused state.
// - Hide (btnX, or the menu's Hide while the viewer shows): the viewer hides (its video stops
//   with it), the events are let go, onHide is called once.
// "Complete": isComplete, or the whole seconds of the player's clock reach the whole seconds of
// the video's length. Elements are named after the fields. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "frame/ui/DisplayBehaviour.h"
#include "platform/anim/Tween.h"
#include "platform/core/Routine.h"

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RawImage;
class VideoPlayer;
class VideoPlayerComponent;
}  // namespace Engine

namespace WenloSoft {

class VideoCaption;

class MemoryDetailView : public DisplayBehaviour {
 public:
  static constexpr double AUTO_HIDE_SECONDS = 3.0;
  static constexpr double FADE_SECONDS = 0.2;
  static constexpr double SEEK_WAIT_SECONDS = 0.5;
  static constexpr double REPLAY_DELAY_SECONDS = 0.1;

  Engine::Button* btnX = nullptr;
  Engine::Button* btnShowUI = nullptr;
  Engine::CanvasGroup* cgButtons = nullptr;
  Engine::Button* btnPrev = nullptr;
  Engine::Button* btnNext = nullptr;
  Engine::Button* btnPlay = nullptr;
  Engine::Button* btnPause = nullptr;
  Engine::Button* btnReplay = nullptr;
  Engine::Button* btnPrev10s = nullptr;
  Engine::Button* btnNext10s = nullptr;
  Engine::Image* imgPregress = nullptr;
  Engine::GameObject* goProgress = nullptr;
  Engine::RawImage* mScreen = nullptr;
  Engine::VideoPlayerComponent* mVideoPlayer = nullptr;
  VideoCaption* videoCaption = nullptr;
  std::function<void()> onHide;
  int64_t totalFrame = 0;
  bool isWait = false;
  bool isComplete = false;

  void WenloAwake() override;
  // Destroyed while showing (its lobby went): onHide still runs, so the music is not left muted.
  void WenloOnDestroy() override;
  void SetData(int32_t index, std::function<void()> onHide_);
  void Hide() override;

  void OnClickClose();
  void OnClickShowUI();
  void OnClickPlay();
  void OnClickPause();
  void OnClickReplay();
  void OnClickSeek(double seconds);

  void PlayVideo();
  void PauseVideo();
  bool IsComplete() const;
  bool IsPrepared() const;
  // The controls are up (shown, or fading).
  bool areControlsShown() const;
  bool isAutoHidePending() const { return static_cast<bool>(_autoHideTask); }
  Engine::VideoPlayer* player() const;

 protected:
  void Update() override;

 private:
  Engine::Routine PlaySequence(int32_t episode);
  Engine::Routine AutoHide();
  Engine::Routine SeekWait();
  Engine::Routine ReplayAfterDelay();
  void ShowControls();
  void HideControls();
  void RestartAutoHide();
  void CancelAutoHide();
  void SetButtonState(bool paused);
  void PauseStep();
  void OnCompleteVideo();
  void OnSeekCompleted();
  void Unsubscribe();

  Engine::RoutineHandle _sequenceTask;
  Engine::RoutineHandle _autoHideTask;
  Engine::RoutineHandle _seekWaitTask;
  Engine::RoutineHandle _replayTask;
  Engine::Tween _fade;
  int _endHandle = 0;
  int _seekHandle = 0;
};

// Registers the video parts of the menus by class name: the video player component, VideoCaption
// and MemoryDetailView (once; the game's list and the screens that hold them call it).
void RegisterMenuVideoComponents();

}  // namespace WenloSoft
