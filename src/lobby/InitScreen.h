// InitScreen: the title scene's screen object ("01_Title"), the game's boot. It shows three
// faces one at a time and only moves forward:
//   APPLE_CI        the company card, while the content chain (ContentChain) runs; it stays at
//                   least 1.5 s and until the chain is done (_appleWaitCount counts the two)
//   LOADING_SCREEN  the language's description and logo pictures, the progress bar at 0.3, the
//                   description animation by language; after 0.1 s one lobby episode item per
//                   episode row ("LobbyEpisodeScrollItem_{n}") is made and parked in the object
//                   pool as "LobbyItem_{n}", the bar stepping to 0.3 + 0.7 n / rows
//   TOUCH_SCREEN    the tap-to-start picture and its animation by language, the description
//                   moved into its place (scale 0.7, 1.2 s, quartic ease-out); a touch while the
//                   animation runs only finishes it, the next enters the lobby (once)
// The back key (each frame, not while the loading overlay or the popup touch block shows): a
// showing popup on top takes it first (the exit question, an OK popup); on the touch screen
// with none it opens the exit question.
// Where the boot cannot go on (a content step failed) the reason goes to the boot-failure
// handler (the host shows it and ends the game); a lobby item that cannot be made is logged and
// the preload goes on without it.
// Elements, named after the fields: _objAppleCI, _objLoadingScreen, _objTouchScreen (faces),
// _objDesc (the description: _imgLogo and _imgDesc, shown on both later faces), _sliderProgress,
// _imgTapToStart, _btnTouchScreen (full screen), _rectDescTarget, _aniTouchBalloon. The
// description's animator (_aniDesc) is the Animator of _objDesc, the touch screen's
// (_aniTouchScreen) that of _objTouchScreen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/E_LanguageIndex.h"
#include "frame/boot/ContentChain.h"
#include "frame/ui/DisplayBehaviour.h"
#include "platform/core/Routine.h"

namespace Engine {
class Animator;
class Button;
class GameObject;
class Image;
class Slider;
}  // namespace Engine

namespace WenloSoft {

class InitScreen : public DisplayBehaviour {
 public:
  enum class E_Step : int32_t { NONE = 0, APPLE_CI = 1, LOADING_SCREEN = 2, TOUCH_SCREEN = 4 };

  E_Step eStep = E_Step::NONE;
  const float _CLOUD_DATA_PER = 0.3f;
  int32_t _appleWaitCount = 0;
  const float DURATION = 1.2f;
  bool _isPlayTouchScreenAni = false;
  bool _isWaitStartAD = false;
  std::string _playTouchScreenAniName;

  static constexpr double APPLE_CI_SECONDS = 1.5;
  static constexpr double PRELOAD_DELAY = 0.1;
  static constexpr float DESC_TOUCH_SCALE = 0.7f;

  // The scene's parts.
  Engine::GameObject* _objAppleCI = nullptr;
  Engine::GameObject* _objLoadingScreen = nullptr;
  Engine::GameObject* _objTouchScreen = nullptr;
  Engine::GameObject* _objDesc = nullptr;
  Engine::Image* _imgDesc = nullptr;
  Engine::Image* _imgLogo = nullptr;
  Engine::Image* _imgTapToStart = nullptr;
  Engine::Slider* _sliderProgress = nullptr;
  Engine::Animator* _aniDesc = nullptr;
  Engine::Animator* _aniTouchScreen = nullptr;
  Engine::Animator* _aniTouchBalloon = nullptr;
  Engine::Button* _btnTouchScreen = nullptr;
  Engine::GameObject* _rectDescTarget = nullptr;

  void SetStep(E_Step step);
  void OnClickTouchScreen();
  // The touch balloon at the pointer, playing its "Touch" state (the touch button's press).
  void ShowBalloonWithTouch();
  // Goes to the touch screen.
  void CompleteMoveDesc() { SetStep(E_Step::TOUCH_SCREEN); }

  // The description animation of the loading screen and the touch screen's animation, by
  // display language.
  static const char* LoadingAnimationName(E_LanguageIndex language);
  static const char* TouchAnimationName(E_LanguageIndex language);

  // The title of this scene, none when no title is alive.
  static InitScreen* Current() { return _current; }

  // Where the boot's failure goes (the host ends the game with the reason); without a handler
  // it is only logged. Answers the previous handler.
  using FailureHandler = std::function<void(const std::string& reason)>;
  static FailureHandler SetBootFailureHandler(FailureHandler handler);
  // The content chain the title runs: ContentChain::Run unless replaced (tests that time the
  // company card). Answers the previous one.
  using ChainRunner = std::function<void(ContentChain::Done)>;
  static ChainRunner SetContentChain(ChainRunner runner);

  void WenloAwake() override;
  void WenloOnDestroy() override;

 protected:
  void Update() override;

 private:
  void Bind();
  void CountCondition();
  void SetUpLoadingScreen();
  void SetUpTouchScreen();
  void HandleBackKey();
  Engine::Routine CompanyCardTimer();
  Engine::Routine PreloadLobbyItems();
  void SetProgress(float value);

  static inline InitScreen* _current = nullptr;
  static inline FailureHandler _failureHandler;
  static inline ChainRunner _chainRunner;
};

// Registers the title's screen components by class name (called by the game's one list).
void RegisterTitleComponents();

}  // namespace WenloSoft
