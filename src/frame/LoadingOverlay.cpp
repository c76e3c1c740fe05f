/*
 * Keeps the overlay's active flag and its opacity in step. Each change of state first kills the
 * tween on the group, so at most one fade runs and a later request wins over an earlier one.
 * Without a group the overlay still shows and hides, just with no fade.
 */
#include "frame/LoadingOverlay.h"

#include "frame/SceneElements.h"

#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace WenloSoft {

void LoadingOverlay::Bind(Engine::GameObject& root, const char* overlayName, const char* backgroundName,
                          const char* iconName) {
  Engine::GameObject* overlay = FindElement(root, overlayName);
  _overlay = overlay;
  _group = overlay ? overlay->GetComponent<Engine::CanvasGroup>() : nullptr;
  _background = FindElement(root, backgroundName);
  _icon = FindElement(root, iconName);
}

bool LoadingOverlay::isShow() const {
  return _overlay && _overlay->activeInHierarchy();
}

void LoadingOverlay::SetParts(bool isActiveBG, bool isActiveIcon) {
  if (_background) _background->SetActive(isActiveBG);
  if (_icon) _icon->SetActive(isActiveIcon);
}

void LoadingOverlay::ShowNow() {
  if (!_overlay) return;
  if (_group) {
    // Killed before the opacity is set: a fade left running would lower it again and deactivate
    // the overlay at its end.
    Engine::Tweens::Kill(_group.get());
    _group->alpha = 1;
  }
  _overlay->SetActive(true);
}

void LoadingOverlay::HideNow() {
  if (!_overlay) return;
  if (_group) {
    Engine::Tweens::Kill(_group.get());
    // Leaves the hidden overlay opaque, so activating it by other means does not show it half
    // faded.
    _group->alpha = 1;
  }
  _overlay->SetActive(false);
}

void LoadingOverlay::FadeOut() {
  if (!_overlay || !_overlay->activeSelf()) return;
  if (!_group) {
    _overlay->SetActive(false);
    return;
  }
  // A repeated call restarts the full time: a second one 0.3 s into a fade hides the overlay about
  // 1.0 s after the first.
  Engine::Tweens::Kill(_group.get());
  Engine::Ref<Engine::GameObject> overlay = _overlay;
  // Captures a Ref instead of this, so the completion does nothing if the element has gone.
  // Opacity stays 0 afterwards until ShowNow or HideNow resets it.
  Engine::Tweens::Fade(*_group, 0, FADE_TIME).OnComplete([overlay] {
    if (overlay) overlay->SetActive(false);
  });
}

}  // namespace WenloSoft
