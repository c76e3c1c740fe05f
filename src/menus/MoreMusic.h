// MoreMusic: the music menu of the More frame (slot 2), also opened directly by the lobby's
// music button: a small player for the game's soundtrack. The tracks stand as covers in a
// horizontal carousel (Engine::SnapScroll "scrollManager", cells made from its template, with a
// page indicator "pageIndicator" of 17 numbers); the centred track is the current one, with its
// title, artist, a progress slider and the elapsed and total time. Play, pause, previous and
// next drive a playlist player (Engine::PlaylistPlayer musicManager, owned by the menu).
//
// Track k (1-based) is music row k; its cover is picture k - 1 and its clip clip k - 1 of the
// archive object "MusicImages" (the lobby's music set), loaded with the covers on the first
// opening; playlist position k - 1 plays track k.
//
// Elements: "openUI" (the controls: "btnPlay", "btnPause", "btnNext", "btnPrev", the slider
// "sliderMusic" and the texts "txtCurrent", "txtTotal", "txtTitle", "txtArtist"), "closeUI"
// (always hidden), "aniIdle" (the decoration's Animator with the states "Musicidle" and
// "MusicLoop") and the base's "btnBack". The menu's own element is its touch area.
//
// While the menu shows, the game's background music is muted; it comes back when the menu
// hides, and the menu's track stops at once. Each opening starts stopped on track 1. Changing
// the centred track always stops; only Previous and Next start the new one when the carousel
// has reached it. A track that reaches its last second is set to repeat and plays again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "menus/AbstractMoreMenu.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Routine.h"
#include "platform/ui/EventInterfaces.h"

namespace Engine {
class Animator;
class Button;
class GameObject;
class Image;
class PageIndicator;
class PlaylistPlayer;
class Slider;
class SnapScroll;
class Text;
}  // namespace Engine

namespace WenloSoft {

class MoreMusic;

class MusicScrollItem : public DisplayBehaviour {
 public:
  Engine::Image* imgThumb = nullptr;
  Engine::GameObject* goSelect = nullptr;
  Engine::GameObject* off = nullptr;
  int index = 0;  // 1-based track number
  bool isSelect = false;
  MoreMusic* musicManager = nullptr;

  void WenloAwake() override;
  virtual void SetThumbnail(int index_);
  virtual void Select(bool isSelect_);
  void Refresh();
};

class MoreMusic : public AbstractMoreMenu,
                  public Engine::IPointerDownHandler,
                  public Engine::IPointerUpHandler {
 public:
  static constexpr int PAGE_NUMBERS = 17;
  static constexpr double REPEAT_BEFORE_END = 1.0;  // seconds before the end that set repeat
  static constexpr double LOOP_AFTER_TOUCH = 5.0;   // seconds after a touch before "MusicLoop"
  static constexpr const char* ANI_IDLE = "Musicidle";
  static constexpr const char* ANI_LOOP = "MusicLoop";

  Engine::SnapScroll* scrollManager = nullptr;
  Engine::PageIndicator* pageIndicator = nullptr;
  std::unique_ptr<Engine::PlaylistPlayer> musicManager;
  Engine::GameObject* openUI = nullptr;
  Engine::GameObject* closeUI = nullptr;
  Engine::Button* btnPlay = nullptr;
  Engine::Button* btnPause = nullptr;
  Engine::Button* btnNext = nullptr;
  Engine::Button* btnPrev = nullptr;
  Engine::Slider* sliderMusic = nullptr;
  Engine::Text* txtCurrent = nullptr;
  Engine::Text* txtTotal = nullptr;
  Engine::Text* txtTitle = nullptr;
  Engine::Text* txtArtist = nullptr;
  Engine::Animator* aniIdle = nullptr;
  MusicScrollItem* selectedItem = nullptr;
  std::vector<MusicScrollItem*> listScrollItem;
  int currentIndex = -1;
  int totalCount = 0;
  bool isAutoPlay = false;

  MoreMusic();
  ~MoreMusic() override;

  // "mm:ss" of the whole seconds (the fraction dropped), each part at least two digits.
  static std::string SecondsToMS(double seconds);

  void WenloAwake() override;
  void Show() override;
  void Hide() override;

  void OnEndScrollEvent(int index);
  void SetInfo(int index);
  void PlayMusic(int index);
  void OnClickPlay();
  void OnClickPause();
  void OnClickNext();
  void OnClickPrev();

  void OnPointerDown(Engine::PointerEventData& event) override;
  void OnPointerUp(Engine::PointerEventData& event) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void LoadTracks();
  void BuildItems(std::vector<Engine::AudioClipPtr> clips);
  void Opening(bool first);
  void ShowPlay(bool showPlay);
  void Step(int delta);
  void PlayDecoration(const char* state);
  Engine::Routine LoopAfterTouch();
  Engine::RoutineHandle _loopTask;
  bool _loadingTracks = false;
  bool _muted = false;
};

}  // namespace WenloSoft
