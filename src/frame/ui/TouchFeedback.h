// TouchFeedback: the global touch feedback, one overlay for the whole run (made by the host with
// Create, kept across scenes). At every press it shows a ring at the pointer and presses the
// button under it; at the release it lets the button go.
// Contract:
//  - The overlay is a full-screen layer drawn above everything (sort order 32767), scaled from a
//    1136 x 640 reference matched on width. The ring picture is the packaged resource
//    "TouchFeedback/touch" (touch.png in the packaged-data folder); without it the rings are
//    plain white squares (one warning).
//  - On a press: the top-most element under the pointer and the nearest interactable button at
//    or above it. In the stage scene a picture button counts as none, and a press with no button
//    shows nothing (the stage tells both through SetStageTouchRule; by default the stage scene is
//    the active scene "03_Ingame" and no button is a picture button). Otherwise the button is
//    pressed and a ring appears at the pointer.
//  - Pressing a button releases the pressed one and finishes a running scaling at once; then,
//    unless the button uses an animation transition, its scale is remembered and it scales to
//    0.95 of it, linearly over 0.08 s of unscaled time. The release scales it back the same way.
//  - Rings are pooled: an inactive ring is reused, else a new 59 x 59 picture that ignores
//    touches is made. For age t: scale 1 + t; opacity 0.7 t/0.0667 up to 0.0667 s, then down to
//    0.3 at 0.25 s and to 0 at 0.6667 s; hidden at 1 s.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class SpriteAsset;
}  // namespace Engine

namespace WenloSoft {

class TouchFeedback : public Engine::Component {
 public:
  static constexpr const char* RING_TEXTURE_PATH = "TouchFeedback/touch";
  static constexpr float RING_SIZE = 59;
  static constexpr float RING_DURATION = 1;
  static constexpr float PRESS_SCALE = 0.95f;
  static constexpr float PRESS_DURATION = 0.08f;
  static constexpr int SORT_ORDER = 32767;
  static constexpr const char* STAGE_SCENE = "03_Ingame";

  // Makes the overlay once (later calls answer the same one).
  static TouchFeedback* Create();
  static TouchFeedback* instance() { return _instance; }
  // What the stage tells the feedback (installed by the host): whether the stage scene is on,
  // and which buttons are its picture buttons. Either left empty takes the default above.
  struct StageTouchRule {
    std::function<bool()> inStage;
    std::function<bool(const Engine::Button*)> isPictureButton;
  };
  static void SetStageTouchRule(StageTouchRule rule);

  // The ring's look at an age in seconds.
  static float RingScale(double age);
  static float RingAlpha(double age);

  struct Ring {
    Engine::Ref<Engine::GameObject> object;
    Engine::Ref<Engine::Image> image;
    double startTime = 0;
  };
  const std::vector<Ring>& rings() const { return _listRing; }
  int ShownRingCount() const;
  Engine::Button* pressedButton() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnPress(Engine::Vector2 screen);
  void PressButton(Engine::Button* button);
  void ReleaseButton();
  void FinishScaling();
  void StartScaling(Engine::GameObject* target, Engine::Vector3 to);
  void ShowRing(Engine::Vector2 screen);
  void UpdateRings();
  void UpdateScaling();
  static double Now();

  static inline TouchFeedback* _instance = nullptr;
  std::shared_ptr<const Engine::SpriteAsset> _ringTexture;
  std::vector<Ring> _listRing;
  Engine::Ref<Engine::GameObject> _transPressed;
  Engine::Ref<Engine::Button> _pressedButton;
  Engine::Vector3 _vecOriginalScale{1, 1, 1};
  Engine::Ref<Engine::GameObject> _transScaling;
  Engine::Vector3 _vecScaleFrom{1, 1, 1};
  Engine::Vector3 _vecScaleTo{1, 1, 1};
  double _scaleStartTime = 0;
};

}  // namespace WenloSoft
