// MemoryInfo: the memories menu's panel of the selected episode: its number line (string 12008
// with the episode), title, description and second description line, the animated preview, and
// the play button that opens the viewer.
// - SetData(episode, isInit): watched (watchEpisodeVideo >= episode) shows the play button, puts
//   the episode's preview frames into previewImages and plays "loop" on aniPreview; not watched
//   hides the play button, puts the episode's locked picture into disableImage and plays "idle".
//   The background animation (aniBackground) is "MemoryShow" when watched, "MemoryLock" when
//   not; with isInit it plays at once, otherwise "MemoryScroll" plays first and the background
//   animation follows when it has ended (a newer SetData drops the pending one).
// - OnClickPlay ("menu_select"): the list stops taking drags and the music is muted until the
//   viewer hides, then both come back (the music to the mute state it had before).
// Elements, named after the fields: "txtEpisode", "txtTitle", "txtDesc", "txtDescEng" (Text),
// "btnPlay", "disableImage", "aniPreview" (the preview frames "previewImage_0".. under it, in
// order), "aniBackground" (both Animators).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/scene/Component.h"

namespace Engine {
class Animator;
class Button;
class Image;
class SnapScroll;
class Text;
}  // namespace Engine

namespace WenloSoft {

class MemoryDetailView;

class MemoryInfo : public Engine::Component {
 public:
  Engine::Text* txtEpisode = nullptr;
  Engine::Text* txtTitle = nullptr;
  Engine::Text* txtDesc = nullptr;
  Engine::Text* txtDescEng = nullptr;
  Engine::Button* btnPlay = nullptr;
  Engine::Image* disableImage = nullptr;
  std::vector<Engine::Image*> previewImages;
  Engine::Animator* aniPreview = nullptr;
  Engine::Animator* aniBackground = nullptr;
  Engine::SnapScroll* scroller = nullptr;
  MemoryDetailView* detailView = nullptr;
  int32_t episode = 0;
  bool isWatched = false;

  void Initialize(Engine::SnapScroll* scroller_, MemoryDetailView* detailView_);
  void SetData(int32_t episode_, bool isInit);
  void OnClickPlay();

 protected:
  void Awake() override;

 private:
  Engine::Routine BackgroundAfterScroll(const char* state);
  Engine::RoutineHandle _backgroundTask;
};

}  // namespace WenloSoft
