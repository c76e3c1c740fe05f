// DisplayBehaviour: the show/hide base of the game's screen elements (menus, detail views,
// settings pages, lobby items). Its hooks in slot order: WenloAwake when the element is created,
// WenloOnDestroy when it is destroyed (both empty here), Show (activate the element) and Hide
// (deactivate it); both do nothing once the element is gone. Derived classes override Show and
// Hide and call the base. IsShowInHierachy: the element and every parent are active;
// IsShowSelf: the element itself is active; both false once the element is gone.
#pragma once

#include "platform/scene/Component.h"

namespace WenloSoft {

class DisplayBehaviour : public Engine::Component {
 public:
  virtual void WenloAwake() {}
  virtual void WenloOnDestroy() {}
  virtual void Show();
  virtual void Hide();

  bool IsShowInHierachy() const;
  bool IsShowSelf() const;

 protected:
  void Awake() override { WenloAwake(); }
  void OnDestroy() override { WenloOnDestroy(); }
  // The element, or none once it is gone (destroyed or being destroyed).
  Engine::GameObject* Element() const;
};

}  // namespace WenloSoft
