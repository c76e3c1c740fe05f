// LoadingOverlay: the full-screen loading overlay both scene managers carry (LoadingManager in
// the title and stage scenes, GlobalManager in the lobby): the overlay element with its
// opacity group, its dark background and its spinning icon. Shown at opacity 1 at once; hidden
// with a fade of the opacity to 0 over 0.7 s, deactivated at the end of the fade. Showing again
// during a fade stops the fade. The elements are held by Ref: an overlay whose scene has gone
// does nothing. Main thread only.
#pragma once

#include "platform/scene/Ref.h"

namespace Engine {
class CanvasGroup;
class GameObject;
}  // namespace Engine

namespace WenloSoft {

class LoadingOverlay {
 public:
  static constexpr double FADE_TIME = 0.7;

  // Binds the elements found by name under root (any depth); the group is the overlay's own.
  void Bind(Engine::GameObject& root, const char* overlayName, const char* backgroundName,
            const char* iconName);

  Engine::GameObject* overlay() const { return _overlay.get(); }
  Engine::CanvasGroup* group() const { return _group.get(); }
  Engine::GameObject* background() const { return _background.get(); }
  Engine::GameObject* icon() const { return _icon.get(); }

  // The overlay is active (also while it fades out).
  bool isShow() const;
  void SetParts(bool isActiveBG, bool isActiveIcon);
  void ShowNow();
  void HideNow();
  // Fades out and deactivates, when the overlay is showing.
  void FadeOut();

 private:
  Engine::Ref<Engine::GameObject> _overlay;
  Engine::Ref<Engine::CanvasGroup> _group;
  Engine::Ref<Engine::GameObject> _background;
  Engine::Ref<Engine::GameObject> _icon;
};

}  // namespace WenloSoft
