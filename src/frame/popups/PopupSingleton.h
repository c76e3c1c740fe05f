// PopupSingleton: the popup stack of a scene (every scene has one; it lives and dies with its
// scene). Its element holds every popup of the scene and, as its child "touchBlock", the
// full-screen touch block; the nearest canvas is the popup layer (uiCamera). The stack's
// operations are those of PopupSingletonBase; this class adds the OK-message shortcuts.
//
//   PopupSingleton::Instance()->Show<Popupend>();
//   PopupSingleton::Instance()->ShowOK(text, [] { ... });
//
// Scenes place it with {"prefab": "PopupSingleton"}. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "frame/popups/AbstractPopup.h"
#include "frame/popups/PopupSingletonBase.h"

namespace WenloSoft {

class PopupSingleton : public PopupSingletonBase<PopupSingleton, AbstractPopup> {
 public:
  // The OK popup with the message (and the OK button's label); OnOkButton_ runs on OK.
  void ShowOK(const std::string& strText_, std::function<void()> OnOkButton_);
  void ShowOK(const std::string& strText_, const std::string& strOk_, std::function<void()> OnOkButton_);

  // The stack's current popup is showing (active and between its show and its hide).
  bool IsCurrentPopupShowing();
  // The device back key, offered to the popups first by every scene's manager. In a frame in
  // which the key went down and nobody consumed it yet: when the front popup is showing, it
  // takes the key if it accepts the back key (consumed, the popup hides) and refuses it
  // otherwise (left alone). Answers true when a showing popup is on top, taken or refused: the
  // manager then does nothing more with the key.
  bool OfferBackButton();

  void WenloAwake() override;
};

}  // namespace WenloSoft
