#include "frame/LoadingManager.h"

#include <functional>

#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace WenloSoft {

namespace {
Engine::GameObject* Find(Engine::GameObject& root, const char* name) {
  std::function<Engine::GameObject*(Engine::GameObject&)> walk = [&](Engine::GameObject& o) -> Engine::GameObject* {
    if (o.name() == name) return &o;
    for (const auto& child : o.children())
      if (auto* found = walk(*child)) return found;
    return nullptr;
  };
  return walk(root);
}
}  // namespace

void LoadingManager::WenloAwake() {
  loadingPopup = Find(*gameObject(), "loadingPopup");
  _cgLoadingPopup = loadingPopup ? loadingPopup->GetComponent<Engine::CanvasGroup>() : nullptr;
  _loadingPopupBG = Find(*gameObject(), "_loadingPopupBG");
  _loadingPopupIcon = Find(*gameObject(), "_loadingPopupIcon");
  if (loadingPopup) loadingPopup->SetActive(false);
}

bool LoadingManager::isShow() const { return loadingPopup && loadingPopup->activeInHierarchy(); }

void LoadingManager::ShowLoadingNoConnect(bool isActive, bool isActiveBG, bool isActiveIcon) {
  if (_loadingPopupBG) _loadingPopupBG->SetActive(isActiveBG);
  if (_loadingPopupIcon) _loadingPopupIcon->SetActive(isActiveIcon);
  if (!loadingPopup) return;
  if (_cgLoadingPopup) Engine::Tweens::Kill(_cgLoadingPopup);
  if (isActive) {
    loadingPopup->SetActive(true);
    if (_cgLoadingPopup) _cgLoadingPopup->alpha = 1;
    return;
  }
  if (!loadingPopup->activeSelf()) return;
  if (!_cgLoadingPopup) {
    loadingPopup->SetActive(false);
    return;
  }
  Engine::Ref<Engine::GameObject> overlay = loadingPopup;
  Engine::Tweens::Fade(*_cgLoadingPopup, 0, FADE_TIME).OnComplete([overlay] {
    if (overlay) overlay->SetActive(false);
  });
}

}  // namespace WenloSoft
