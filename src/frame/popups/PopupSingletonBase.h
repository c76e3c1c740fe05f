// PopupSingletonBase<T, POPUP_TYPE_BASE>: the generic popup stack, a scene singleton of type T
// whose popups derive from POPUP_TYPE_BASE (AbstractPopup). It
// - loads a popup by its class name from the resource archives (with the archive's
//   dependencies, over frames), makes its instance under itself and caches it by that name
//   (dicPopups); later requests take the cached instance;
// - shows popups in front of the others (Show<T>, Show by name), optionally replacing a showing
//   popup that comes back when the new one hides (prePopupName);
// - tells the popup on top: currentPopup is the front-most of the cached popups that are
//   themselves active. There is no separate stack structure: the sibling order is the stack;
// - keeps the touch block (the element "touchBlock" under the stack, else the lobby's touch
//   block) up while a popup appears or disappears.
// A popup class whose template is missing logs "Popup is null - strClass_: <class>", is not
// shown, its delegate is not called, and the touch block its show raised is lowered again.
// Main thread only; the delegates run in a later frame when the archive has to be opened.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "frame/ClassName.h"
#include "frame/Loading.h"
#include "frame/SceneChangeManager.h"
#include "frame/WLDebug.h"
#include "frame/WLSceneSingleton.h"
#include "frame/popups/PopupTemplates.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace Engine {
class Canvas;
}

namespace WenloSoft {

template <class T, class POPUP_TYPE_BASE>
class PopupSingletonBase : public WLSceneSingleton<T> {
 public:
  using DelegatePopup = std::function<void(POPUP_TYPE_BASE* popup)>;

  // The canvas of the popup layer: screen points convert to the popups' space through it.
  Engine::Canvas* uiCamera = nullptr;
  // Full-screen invisible element that swallows touches; may be absent.
  Engine::GameObject* touchBlock = nullptr;
  // Loaded popups by class name. A popup destroyed by other means reads as none.
  std::map<std::string, Engine::Ref<POPUP_TYPE_BASE>> dicPopups;

  // ---- showing

  // Shows popup class P (its class name is the key). With strPrePopup_ naming a showing popup,
  // that one hides and comes back when P hides. delegatePopup_ configures P after its Show()
  // has started, in the same frame. bShowLoadingImage_ is accepted and has no effect.
  // onMissing_ runs instead when P cannot be made (no template): a caller that waits for the
  // popup's hide (a pause) must not wait for ever.
  template <class P>
  void Show(const std::string& strPrePopup_ = {}, std::function<void(P*)> delegatePopup_ = {},
            bool bShowLoadingImage_ = false, std::function<void()> onMissing_ = {}) {
    SetTouchBlock(true);
    Engine::Ref<T> self = static_cast<T*>(this);
    Get(
        ClassNameOf<P>(),
        [self, strPrePopup_, delegatePopup_](POPUP_TYPE_BASE* popup) {
          if (!self) return;
          P* typed = dynamic_cast<P*>(popup);
          if (!strPrePopup_.empty()) self->Hide(strPrePopup_);
          popup->prePopupName = strPrePopup_;
          popup->SetAsLastSibling();
          popup->Show();
          if (!typed) {
            WLDebug::LogError("Popup " + ClassNameOf<P>() + " is cached with another class");
            return;
          }
          if (delegatePopup_) delegatePopup_(typed);
        },
        bShowLoadingImage_, std::move(onMissing_));
  }

  // Shows a popup by class name (brings back a replaced popup): onComplete_ runs first, then
  // the popup moves to the front and shows.
  void Show(const std::string& strClass_, std::function<void()> onComplete_) {
    SetTouchBlock(true);
    Get(
        strClass_,
        [onComplete_](POPUP_TYPE_BASE* popup) {
          if (onComplete_) onComplete_();
          popup->SetAsLastSibling();
          popup->Show();
        },
        false);
  }

  // ---- hiding

  void Hide(const std::string& strClass_) {
    if (POPUP_TYPE_BASE* popup = Cached(strClass_); popup && popup->gameObject()->activeInHierarchy())
      popup->Hide();
  }
  template <class P>
  void Hide() {
    Hide(ClassNameOf<P>());
  }
  template <class P>
  void HideImmediately() {
    if (POPUP_TYPE_BASE* popup = Cached(ClassNameOf<P>()); popup && popup->gameObject()->activeInHierarchy())
      popup->HideImmediately();
  }
  bool IsShow(const std::string& strClass_) const {
    POPUP_TYPE_BASE* popup = Cached(strClass_);
    return popup && popup->gameObject()->activeInHierarchy();
  }
  template <class P>
  bool IsShow() const {
    return IsShow(ClassNameOf<P>());
  }
  // Every cached popup that is itself active hides at once (no animation).
  void HideAll() {
    std::vector<Engine::Ref<POPUP_TYPE_BASE>> showing;
    for (auto& [name, popup] : dicPopups)
      if (popup && popup->gameObject()->activeSelf()) showing.push_back(popup);
    for (auto& popup : showing)
      if (popup) popup->HideImmediately();
  }
  void Remove(const std::string& strKey_) {
    if (!strKey_.empty()) dicPopups.erase(strKey_);
  }

  // ---- getting

  // The cached popup, or loads, makes and caches it; delegatePopup_ gets it once. A missing
  // template logs and calls nothing but onMissing_.
  void Get(const std::string& strClass_, DelegatePopup delegatePopup_, bool bShowLoadingImage_ = false,
           std::function<void()> onMissing_ = {}) {
    (void)bShowLoadingImage_;
    if (POPUP_TYPE_BASE* popup = Cached(strClass_)) {
      if (auto action = std::exchange(delegatePopup_, {})) action(popup);
      return;
    }
    Engine::Ref<T> self = static_cast<T*>(this);
    PopupTemplates::Load(strClass_, [self, strClass_, delegatePopup_,
                                     onMissing_](std::shared_ptr<PrefabAsset> prefab) mutable {
      if (!self) return;  // the scene went away meanwhile
      if (!self->Arrived(strClass_, prefab.get(), std::exchange(delegatePopup_, {})) && onMissing_)
        onMissing_();
    });
  }
  template <class P>
  void Get(std::function<void(P*)> delegatePopup_, bool bShowLoadingImage_ = false) {
    Get(ClassNameOf<P>(), Typed<P>(std::move(delegatePopup_)), bShowLoadingImage_);
  }
  // The cached popup of class P, or none; never loads.
  template <class P>
  P* Get() const {
    return dynamic_cast<P*>(Cached(ClassNameOf<P>()));
  }
  template <class P>
  void Create(std::function<void(P*)> delegatePopup_) {
    Get<P>(std::move(delegatePopup_), true);
  }
  // Loads P's template (with dependencies) without making an instance.
  template <class P>
  void PreloadAsync(std::function<void()> onComplete_) {
    PopupTemplates::Load(ClassNameOf<P>(), [onComplete_](std::shared_ptr<PrefabAsset> prefab) {
      if (!prefab) WLDebug::LogError("Popup is null - strClass_: " + ClassNameOf<P>());
      if (onComplete_) onComplete_();
    });
  }
  template <class P>
  void SetAsLastSibling() {
    if (POPUP_TYPE_BASE* popup = Cached(ClassNameOf<P>())) popup->SetAsLastSibling();
  }

  // The front-most cached popup that is itself active; none when no popup is active.
  POPUP_TYPE_BASE* currentPopup() const {
    POPUP_TYPE_BASE* front = nullptr;
    int frontIndex = -1;
    for (const auto& [name, ref] : dicPopups) {
      POPUP_TYPE_BASE* popup = ref.get();
      if (!popup || !popup->gameObject()->activeSelf()) continue;
      int index = popup->gameObject()->GetSiblingIndex();
      if (index > frontIndex) {
        front = popup;
        frontIndex = index;
      }
    }
    return front;
  }
  std::map<std::string, Engine::Ref<POPUP_TYPE_BASE>>& popups() { return dicPopups; }

  // ---- touch block

  void SetTouchBlock(bool active) {
    if (touchBlock) {
      touchBlock->SetActive(active);
      // In front of every popup, so a popup that is still moving takes no tap.
      if (active) touchBlock->SetAsLastSibling();
      return;
    }
    if (SceneChangeManager::currentScene() == E_Scene::Lobby) Loading::SetTouchBlock(active);
  }
  bool isTouchBlockShow() const { return touchBlock && touchBlock->activeInHierarchy(); }

 protected:
  POPUP_TYPE_BASE* Cached(const std::string& strClass_) const {
    auto it = dicPopups.find(strClass_);
    return it == dicPopups.end() ? nullptr : it->second.get();
  }

 private:
  template <class P>
  static DelegatePopup Typed(std::function<void(P*)> delegate) {
    if (!delegate) return {};
    return [delegate](POPUP_TYPE_BASE* popup) {
      if (P* typed = dynamic_cast<P*>(popup)) delegate(typed);
    };
  }

  // Answers false when no popup could be made.
  bool Arrived(const std::string& strClass_, const PrefabAsset* prefab, DelegatePopup delegatePopup_) {
    POPUP_TYPE_BASE* popup = Cached(strClass_);  // two requests raced: the first made it
    if (!popup) {
      if (!prefab) {
        WLDebug::LogError("Popup is null - strClass_: " + strClass_);
        // Nothing will show, so nothing would lower the block the show raised.
        SetTouchBlock(false);
        return false;
      }
      // A popup raises the touch block when it is made, for the show that usually follows; a
      // popup only got (or preloaded into the cache) must not leave the screen blocked.
      const bool blocked = isTouchBlockShow();
      Engine::Component* made = PopupTemplates::Instantiate(*prefab, strClass_, this->gameObject());
      if (!blocked) SetTouchBlock(false);
      popup = dynamic_cast<POPUP_TYPE_BASE*>(made);
      if (!popup) {
        if (made) {
          WLDebug::LogError("Popup " + strClass_ + " is not a popup");
          Engine::GameObject::Destroy(made->gameObject());
        }
        PopupTemplates::Release(strClass_);
        SetTouchBlock(false);
        return false;
      }
      popup->assetName = strClass_;
      popup->gameObject()->rectTransform().SetLocalScale({1, 1, 1});
      popup->EnterCachedState();
      dicPopups[strClass_] = popup;
    }
    if (delegatePopup_) delegatePopup_(popup);
    return true;
  }
};

}  // namespace WenloSoft
