/*
 * Asks a question with two answers and runs the action tied to the pressed button. Both buttons
 * meet in CloseThenRun, which hides the popup first and runs the action last, while Hide leaves
 * the actions alone.
 */
#include "frame/popups/PopupSave.h"

#include "frame/SceneElements.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/PopupTexts.h"
#include "frame/ui/WLText.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace WenloSoft {

void PopupSave::WenloAwake() {
  AnimatorPopup::WenloAwake();
  _textMessage = FindComponent<WLText>(*gameObject(), "_textMessage");
  _btnLeft = FindComponent<Engine::Button>(*gameObject(), "_btnLeft");
  _btnRight = FindComponent<Engine::Button>(*gameObject(), "_btnRight");
  // The listeners read the action fields at the moment of the press, so they are added once and
  // serve every later use.
  if (_btnLeft) _btnLeft->onClick.AddListener([this] { OnClickLeft(); });
  if (_btnRight) _btnRight->onClick.AddListener([this] { OnClickRight(); });
  destroyAfterUse = false;
}

void PopupSave::SetPopupShowType() { _ePopupShowType = E_PopupShowType::NONE_HIDE; }

void PopupSave::Show() {
  AnimatorPopup::Show();
  // An action left from the previous question must not answer the new one. A side that stays empty
  // just closes the popup.
  delegateOnLeftButton = {};
  delegateOnRightButton = {};
}

PopupSave* PopupSave::Set(std::function<void()> onLeftButton, std::function<void()> onRightButton) {
  delegateOnLeftButton = std::move(onLeftButton);
  delegateOnRightButton = std::move(onRightButton);
  return this;
}

PopupSave* PopupSave::SetMessage(const std::string& text) {
  if (_textMessage) _textMessage->ChangeText(text);
  return this;
}

void PopupSave::OnClickLeft() { CloseThenRun(delegateOnLeftButton); }

void PopupSave::OnClickRight() { CloseThenRun(delegateOnRightButton); }

void PopupSave::CloseThenRun(std::function<void()> action) {
  if (bNowShow == false) return;  // a second press while it closes
  PopupTexts::PlayEffect("menu_select");
  // The action is a copy: it may show this popup again, which clears the actions.
  if (PopupSingleton* stack = PopupSingleton::InstanceIfAny()) stack->HideImmediately<PopupSave>();
  else HideImmediately();
  // Runs last, so a popup that the action shows again stays up.
  if (action) action();
}

void PopupSave::Hide() {
  // The back key (through the stack): closes without running either action.
  PopupTexts::PlayEffect("menu_select");
  AnimatorPopup::Hide();
}

}  // namespace WenloSoft
