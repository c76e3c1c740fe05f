/*
 * Adds message-box shortcuts and back-key handling to the generic popup stack. The shortcuts go
 * through Show<PopupOk> and fill in the popup once it exists and has started to show.
 */
#include "frame/popups/PopupSingleton.h"

#include "frame/SceneElements.h"
#include "frame/popups/PopupOk.h"
#include "platform/core/Application.h"
#include "platform/scene/Canvas.h"

namespace WenloSoft {

void PopupSingleton::WenloAwake() {
  touchBlock = FindElement(*gameObject(), "touchBlock");
  if (touchBlock) touchBlock->SetActive(false);
  uiCamera = Engine::Canvas::Of(*gameObject());
}

void PopupSingleton::ShowOK(const std::string& strText_, std::function<void()> OnOkButton_) {
  // The lambda holds its own copies of the text and the action, since it may run in a later frame,
  // after the template has loaded. The empty first argument means that no showing popup is
  // replaced.
  Show<PopupOk>(
      {}, [strText_, OnOkButton_](PopupOk* popup) { popup->Set(OnOkButton_)->SetText(strText_); }, true);
}

void PopupSingleton::ShowOK(const std::string& strText_, const std::string& strOk_,
                            std::function<void()> OnOkButton_) {
  Show<PopupOk>(
      {},
      [strText_, strOk_, OnOkButton_](PopupOk* popup) { popup->Set(OnOkButton_)->SetText(strText_, strOk_); },
      true);
}

bool PopupSingleton::IsCurrentPopupShowing() {
  AbstractPopup* popup = currentPopup();
  return popup && !popup->IsHide();
}

bool PopupSingleton::OfferBackButton() {
  if (!Engine::App().GetInput().backKeyDown() || AbstractPopup::isBackButtonConsumed()) return false;
  AbstractPopup* popup = currentPopup();
  if (!popup || popup->IsHide()) return false;
  if (popup->isApplyAndroidBackButton()) {
    // Marked before Hide, so code that runs during the hide already finds the key used.
    AbstractPopup::ConsumeBackButton();
    popup->Hide();
  }
  return true;
}

}  // namespace WenloSoft
