// FitToScreen: scales the stage's picture area to the screen, and IngameBlackCover: the four
// black covers over the margins the fit leaves. Owned by the stage screen (the element
// "_fitToScreen" and "_ingameBlackCover" of 03_Ingame); IngameManager reads the flags and lays
// out the buttons and the mission bar after them (IngameManagerFit.cpp).
//
// The picture is drawn for 1250 x 768 units and for screens from 4:3 to 13:6 in shape. With a =
// screen width / height and the canvas size (cw, ch) in units:
// - 4:3 <= a <= 13:6: s = max(cw / 1250, ch / 768); the picture covers the screen and may run
//   past two of its edges (the pinch view can pan there).
// - a > 13:6 (isChangeHorizontal) or a < 4:3 (isChangeVertical): the picture is fitted whole
//   into the part of the screen that neither the buttons nor the mission bar use (a band of
//   `BAR_BAND` units at the bottom, and either side columns of `SIDE_BAND` units on a wide
//   screen or a top band of `TOP_BAND` units on a tall one), centred there. Every piece then
//   lies in view, clear of the buttons and the bar, before any zoom.
// The fit is applied when the element starts and again whenever the screen size changes (a
// resized window); `onFitChanged` is called after every fit after the first.
#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace WenloSoft {

class PinchableScrollRect;

struct StageFit {
  bool horizontal = false;  // wider than 13:6
  bool vertical = false;    // narrower than 4:3
  float k = 1;              // the shape correction
  float scale = 1;          // the picture's scale
  // The picture's centre, relative to the canvas centre (units, y up).
  Engine::Vector2 centre;
  // The frame the pinch view keeps covered by the picture: the whole canvas in the range, the
  // fitted picture's rectangle outside it (canvas units, origin at the canvas centre).
  Engine::Rect view;
};

class FitToScreen : public Engine::Component {
 public:
  static constexpr float PICTURE_WIDTH = 1250;
  static constexpr float PICTURE_HEIGHT = 768;
  static constexpr float WIDE_LIMIT = 2.1666667f;  // 13:6
  static constexpr float TALL_LIMIT = 1.3333334f;  // 4:3
  static constexpr float BAR_BAND = 96;
  static constexpr float SIDE_BAND = 140;
  static constexpr float TOP_BAND = 120;

  // The fit of a screen of `screen` pixels whose canvas measures `canvas` units.
  static StageFit Compute(Engine::Vector2 screen, Engine::Vector2 canvas);

  bool isChangeHorizontal() const { return _isChangeHorizontal; }
  bool isChangeVertical() const { return _isChangeVertical; }
  const StageFit& fit() const { return _fit; }
  // Fits now to the current screen (done at Start and on a size change).
  void Apply();

  std::function<void()> onFitChanged;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool _isChangeHorizontal = false;
  bool _isChangeVertical = false;
  bool _applied = false;
  int _lastWidth = -1;
  int _lastHeight = -1;
  StageFit _fit;
};

// The covers hang under the stage screen (full-canvas parent): the left one anchored to the
// left edge with its right edge as pivot, the right one mirrored, the top one anchored to the
// top with its lower edge as pivot and the bottom one mirrored. Their destination markers sit
// at the picture's edges under the fitted element.
class IngameBlackCover : public Engine::Component {
 public:
  Engine::GameObject* transLeft() const { return _transLeft.get(); }
  Engine::GameObject* transRight() const { return _transRight.get(); }
  Engine::GameObject* transTop() const { return _transTop.get(); }
  Engine::GameObject* transBottom() const { return _transBottom.get(); }
  // Moves each cover to the scene position of its marker.
  void SetPosition();
  // The scene x of the left marker.
  float GetLeftPosition() const;

 protected:
  void Awake() override;

 private:
  Engine::Ref<Engine::GameObject> _transDestLeft, _transDestRight, _transDestTop, _transDestBottom;
  Engine::Ref<Engine::GameObject> _transLeft, _transRight, _transTop, _transBottom;
};

}  // namespace WenloSoft
