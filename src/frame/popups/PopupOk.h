// PopupOk: the message box of the whole game, a message and one OK button. Shown by the
// stack's ShowOK, which sets the action and the texts right after Show (Show clears the
// previous use's action). Created once per scene and reused (not destroyed after use).
// - OK: "menu_select", the popup hides at once, then the action runs (it is kept).
// - Hide (the back key, the stack): "menu_select" and the hide animation; the action does not run.
// - Close (the title's back key): the action runs, then the popup hides at once; no sound.
// Elements: "_textMessage", "_textOK" (localized labels; the OK label carries string 90005, so
// every show brings it back unless SetText gives another), "_butttonOk" (the button).
#pragma once

#include <functional>
#include <string>

#include "frame/popups/AnimatorPopup.h"

namespace Engine {
class Button;
}  // namespace Engine

namespace WenloSoft {

class WLText;

class PopupOk : public AnimatorPopup {
 public:
  WLText* _textMessage = nullptr;
  WLText* _textOK = nullptr;
  Engine::Button* _butttonOk = nullptr;
  std::function<void()> _ActionOnOk;

  PopupOk* Set(std::function<void()> ActionOnOk);
  void SetText(const std::string& strText);
  void SetText(const std::string& strText, const std::string& strOKButton);
  void Close();
  void OnOk();

  void WenloAwake() override;
  void SetPopupShowType() override;
  void Show() override;
  void Hide() override;
};

}  // namespace WenloSoft
