// StageCursor: the stage's keyboard and controller pointer over the picture, on the zoom view
// ("_pinchable" of 03_Ingame, with its image "_cursor" drawn over the picture). It is the
// control that takes the focus first on the stage (selectFirst), so the first arrow, Tab or
// Enter puts the cursor on the picture; Tab (or the controller's Back) moves the focus on to
// the hint and pause buttons, and round again.
// While it has the focus (every frame, unscaled time):
// - the arrow keys, the d-pad and the left stick move the cursor (speed screen heights per
//   second, the stick in proportion), kept inside the view frame;
// - W A S D and the right stick pan the picture (panSpeed canvas heights per second);
// - + and - (the controller's right and left shoulders, or its right and left triggers pulled
//   past half way) zoom by one wheel notch at the cursor;
// - Enter, Space or A taps at the cursor: the same press and release a finger makes, so a piece
//   there is found and a miss marks the spot.
// It keeps every move for itself (the focus does not wander off the picture with the arrows).
// The cursor shows only while it has the focus; a mouse or finger press elsewhere ends it.
// The hint (H, controller Y) and the pause (P, controller Start) are the stage's own keys
// (IngameManager). Main thread only.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Selectable.h"

namespace WenloSoft {

class PinchableScrollRect;

class StageCursor : public Engine::Selectable {
 public:
  float speed = 0.55f;
  float panSpeed = 0.8f;
  template <class V>
  void VisitFields(V& v) {
    v("speed", speed);
    v("panSpeed", panSpeed);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Selectable)

  // The enabled cursor of the stage, or none.
  static StageCursor* current();
  // Screen pixels (origin top-left); the centre of the view until the cursor first moves.
  Engine::Vector2 position() const { return _position; }
  void SetPosition(Engine::Vector2 screen);
  // Cursor travel per second of a held key, in screen pixels.
  float pixelsPerSecond() const;
  bool hasFocus() const;

  bool OnMove(Engine::MoveDirection direction) override;
  void OnSubmit() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Engine::Vector2 Clamp(Engine::Vector2 screen) const;
  void PlaceImage();

  Engine::Ref<Engine::GameObject> _image;
  PinchableScrollRect* _view = nullptr;
  Engine::Vector2 _position;
  bool _placed = false;
  bool _hadFocus = false;
  bool _waitForRelease = false;  // the move keys that gave the focus are still held
  int _ownTaps = 0;              // taps pushed by OnSubmit whose press has not come yet
  bool _zoomInPulled = false;    // the right trigger is past half way
  bool _zoomOutPulled = false;   // the left trigger is past half way
};

}  // namespace WenloSoft
