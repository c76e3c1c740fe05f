// PopupSave: the confirmation of the cloud page's save and load (SettingsReset): a message, a
// left (confirm) and a right (cancel) button, and an action for each. Showing it clears both
// actions; the caller sets them right after the show with Set and SetMessage:
//
//   PopupSingleton::Instance()->Show<PopupSave>({}, [](PopupSave* popup) {
//     popup->Set([] { ...confirmed... }, {})->SetMessage(PopupTexts::LocalString(90025));
//   });
//
// Each button plays "menu_select", closes the popup and then runs its action, if any. The back
// key closes it without running either. Reused, never destroyed after use.
// Elements: "_textMessage", "_btnLeft" and "_btnRight" (buttons, each with its label "text":
// strings 90001 and 90002).
#pragma once

#include <functional>
#include <string>

#include "frame/popups/AnimatorPopup.h"

namespace Engine {
class Button;
}  // namespace Engine

namespace WenloSoft {

class WLText;

class PopupSave : public AnimatorPopup {
 public:
  WLText* _textMessage = nullptr;
  Engine::Button* _btnLeft = nullptr;
  Engine::Button* _btnRight = nullptr;
  std::function<void()> delegateOnLeftButton;
  std::function<void()> delegateOnRightButton;

  PopupSave* Set(std::function<void()> onLeftButton, std::function<void()> onRightButton);
  PopupSave* SetMessage(const std::string& text);
  void OnClickLeft();
  void OnClickRight();

  void WenloAwake() override;
  void SetPopupShowType() override;
  void Show() override;
  void Hide() override;

 private:
  void CloseThenRun(std::function<void()> action);
};

}  // namespace WenloSoft
