// AbstractPopup: the base of every popup of the game. A popup is a screen object loaded by its
// class name from the resource archives and placed under the scene's popup stack
// (PopupSingleton), which caches it under that name. This base owns:
// - show and hide: Show = ShowState (bNowShow, activate, dimming fade in) then OnShow; Hide =
//   touch block up, then HideImmediately; OnHide lowers the touch block, calls the hide action
//   and either deactivates the popup or, when it replaced another popup (prePopupName), shows
//   that one again and deactivates itself in the same step;
// - the dimming fade of imageBlackBg (the element of that name, an Image; may be absent): the
//   step is fixed once from the first frame's duration (+3 dt showing, -4 dt hiding), added
//   every frame, and the last frame sets exactly the target;
// - destroyAfterUse: a popup that is deactivated with it set leaves the stack's cache, releases
//   its template from the archives and is destroyed; the next show loads it again;
// - the once-per-frame back-key rule: ConsumeBackButton marks the key used in this frame and
//   isBackButtonConsumed tells every later handler of the same frame.
// Concrete popups override WenloAwake (their set-up, after calling the base) and
// SetPopupShowType, and the show/hide operations as they need. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/scene/Component.h"

namespace Engine {
class Image;
}

namespace WenloSoft {

// How much of the screen a popup kind covers; set by each kind, nothing depends on it.
enum class E_PopupShowType : int32_t { NONE = 0, NONE_HIDE = 1, SEMI_HIDE = 2, FULL_HIDE = 3 };

class AbstractPopup : public Engine::Component {
 public:
  using DelegateOnShowComplete = std::function<void()>;
  using DelegateOnHideComplete = std::function<void()>;

  static constexpr float SHOW_FADE_SPEED = 3;  // opacity per second of the first frame
  static constexpr float HIDE_FADE_SPEED = 4;
  static constexpr float FADE_EPSILON = 1e-5f;

  Engine::Image* imageBlackBg = nullptr;
  DelegateOnShowComplete delegateOnShowComplete;
  DelegateOnHideComplete delegateOnHideComplete;
  bool destroyAfterUse = true;
  std::string prePopupName;
  std::string assetBundleName;
  std::string assetName;
  bool bNowShow = false;

  virtual void WenloAwake();
  virtual void SetPopupShowType() {}
  virtual void Show();
  virtual void OnShow();
  virtual void Hide();
  virtual void HideImmediately();
  virtual void OnHide();
  virtual void WenloOnDisable();
  virtual void WenloOnDestroy();

  // Not showing, or not active in the scene.
  bool IsHide() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

  void SetSilent() { _bSilent = true; }
  void SetBlockBgAlphaStartValueAtShow(float alpha) { _nStartAlphaAtShow = alpha; }
  void SetBlockBgAlphaTargetValueAtShow(float alpha) { _nTargetAlphaAtShow = alpha; }
  void SetBlockBgAlphaTargetValueAtHide(float alpha) { _nTargetAlphaAtHide = alpha; }
  // Towards the show or hide target: over frames with bTween, else at once.
  void BlackBgCrossFadeAlpha(bool bShow, bool bTween);
  void SetBlockingBgAlpha(float alpha);
  // Stops the running fade, then sets the opacity.
  void SetBlockingBgAlphaImmediately(float alpha);
  // imageBlackBg exists and its opacity is at most 0.1.
  bool IsBlockBgFadeOut() const;

  bool isApplyAndroidBackButton() const { return _bApplyAndroidBackButton; }
  E_PopupShowType ePopupShowType() const { return _ePopupShowType; }
  bool isSilent() const { return _bSilent; }
  float targetAlphaAtShow() const { return _nTargetAlphaAtShow; }

  // The stack puts a new instance into its cached state (inactive) without treating that as
  // the end of a use.
  void EnterCachedState();

  // The back key was consumed in the current frame (by any handler).
  static bool isBackButtonConsumed();
  // Marks the back key consumed for the rest of the current frame.
  static void ConsumeBackButton();

 protected:
  // Activates the popup and starts the dimming fade in (the show state).
  void ShowState();
  // Runs the fade towards `target`; showing first sets the start opacity.
  void StartBlackBgFade(bool bShow, float target);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  Engine::GameObject* _trans = nullptr;
  bool _bApplyAndroidBackButton = true;
  E_PopupShowType _ePopupShowType = E_PopupShowType::NONE;
  Engine::Vector3 _localPosition;
  float _nStartAlphaAtShow = 0;
  float _nTargetAlphaAtShow = 0;
  float _nTargetAlphaAtHide = 0;
  bool _bSilent = false;

  static inline long long _nBackButtonFrame = -1;

 private:
  Engine::Routine BlackBgFade(bool bShow, float target);
  Engine::RoutineHandle _fadeTask;
  bool _bCaching = false;  // the stack is putting a new instance into its cached state
};

}  // namespace WenloSoft
