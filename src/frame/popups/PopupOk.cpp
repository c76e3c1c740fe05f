/*
 * Joins a message, a button and its label from the prefab to one action given by the caller.
 * Elements are looked up once at wake, and the code goes on without those that are absent. OnOk
 * and Close both run the action, on opposite sides of the hide.
 */
#include "frame/popups/PopupOk.h"

#include "frame/SceneElements.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/PopupTexts.h"
#include "frame/ui/WLText.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace WenloSoft {

void PopupOk::WenloAwake() {
  AnimatorPopup::WenloAwake();
  _textMessage = FindComponent<WLText>(*gameObject(), "_textMessage");
  _textOK = FindComponent<WLText>(*gameObject(), "_textOK");
  _butttonOk = FindComponent<Engine::Button>(*gameObject(), "_butttonOk");
  // Added at wake and not in Show: the instance is reused, and a listener per show would run OnOk
  // several times for one press.
  if (_butttonOk) _butttonOk->onClick.AddListener([this] { OnOk(); });
  destroyAfterUse = false;
}

void PopupOk::SetPopupShowType() {
  _ePopupShowType = E_PopupShowType::NONE_HIDE;
}

void PopupOk::Show() {
  AnimatorPopup::Show();
  _ActionOnOk = {};
}

PopupOk* PopupOk::Set(std::function<void()> ActionOnOk) {
  _ActionOnOk = std::move(ActionOnOk);
  return this;
}

void PopupOk::SetText(const std::string& strText) {
  if (_textMessage) _textMessage->ChangeText(strText);
}

void PopupOk::SetText(const std::string& strText, const std::string& strOKButton) {
  SetText(strText);
  if (_textOK) _textOK->ChangeText(strOKButton);
}

void PopupOk::OnOk() {
  PopupTexts::PlayEffect("menu_select");
  // The hide comes before the action, so a popup that the action shows again is not hidden by this
  // press.
  if (PopupSingleton* stack = PopupSingleton::InstanceIfAny()) stack->HideImmediately<PopupOk>();
  // The popup is reused: a copy keeps the action alive while it runs (it may show the popup
  // again with a new action).
  if (auto action = _ActionOnOk) action();
}

void PopupOk::Hide() {
  PopupTexts::PlayEffect("menu_select");
  AnimatorPopup::Hide();
}

void PopupOk::Close() {
  if (auto action = _ActionOnOk) action();
  if (PopupSingleton* stack = PopupSingleton::InstanceIfAny()) stack->HideImmediately<PopupOk>();
}

}  // namespace WenloSoft
