// PopupIngameTutorial: the one-time tutorial of the first stage ever, shown by the stage
// controller's tutorial routine (1.8 s after the set-up) through the popup stack.
// SetTutorualMode(): fires "normal" on its animator, makes the background fully transparent,
// puts the pointer normalObj on the first piece still to find (its inner image) and turns the
// background's ray target off. From then the first touch or click anywhere (or key or
// controller button) hides the popup, in the frame after that press is released (the tap itself counts for
// nothing: the stage keeps taps blocked until the popup has gone); the back key closes it as any popup.
// Elements: "backgroundBG" (full-screen Image), "btnBackGround" (a button on it, unused), "normalObj" (the
// pointer), the animator on the popup's own element. Destroyed after use. Main thread only.
#pragma once

#include "frame/popups/AbstractPopup.h"

namespace Engine {
class Animator;
class Button;
class GameObject;
class Image;
}  // namespace Engine

namespace WenloSoft {

class PopupIngameTutorial : public AbstractPopup {
 public:
  static constexpr const char* TRIGGER_NORMAL = "normal";

  Engine::Animator* ani = nullptr;
  Engine::Image* backgroundBG = nullptr;
  Engine::Button* btnBackGround = nullptr;
  Engine::GameObject* normalObj = nullptr;

  void SetTutorualMode();

  void WenloAwake() override;
  void SetPopupShowType() override;

 protected:
  void Update() override;

 private:
  bool _closing = false;
};

}  // namespace WenloSoft
