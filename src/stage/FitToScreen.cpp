#include "stage/FitToScreen.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "stage/PinchableScrollRect.h"
#include "stage/StageElements.h"

namespace WenloSoft {

StageFit FitToScreen::Compute(Engine::Vector2 screen, Engine::Vector2 canvas) {
  StageFit f;
  const float a = screen.y > 0 ? screen.x / screen.y : 1;
  f.view = {-canvas.x / 2, -canvas.y / 2, canvas.x, canvas.y};
  if (a > WIDE_LIMIT) {
    f.horizontal = true;
    f.k = WIDE_LIMIT / a;
  } else if (a < TALL_LIMIT) {
    f.vertical = true;
    f.k = a / TALL_LIMIT;
  }
  if (!f.horizontal && !f.vertical) {
    f.scale = std::max(canvas.x / PICTURE_WIDTH, canvas.y / PICTURE_HEIGHT);
    return f;
  }
  // Outside the shapes the picture was drawn for, scaling by k alone would still cut the
  // picture at two edges and leave pieces under the buttons and the bar: fit it whole into the
  // area they leave free.
  const float left = f.horizontal ? SIDE_BAND : 0;
  const float top = f.vertical ? TOP_BAND : 0;
  Engine::Rect area{-canvas.x / 2 + left, -canvas.y / 2 + BAR_BAND, canvas.x - 2 * left,
                    canvas.y - BAR_BAND - top};
  area.width = std::max(area.width, 1.0f);
  area.height = std::max(area.height, 1.0f);
  f.scale = std::min(area.width / PICTURE_WIDTH, area.height / PICTURE_HEIGHT);
  f.centre = area.center();
  // The view frame is the picture's own: zoomed in, the picture can be panned until each of its
  // edges meets the frame, so no part of it is ever held under a cover.
  const float w = PICTURE_WIDTH * f.scale, h = PICTURE_HEIGHT * f.scale;
  f.view = {f.centre.x - w / 2, f.centre.y - h / 2, w, h};
  return f;
}

void FitToScreen::Start() { Apply(); }

void FitToScreen::Update() {
  const auto& app = Engine::App();
  if (app.screenWidth() != _lastWidth || app.screenHeight() != _lastHeight) Apply();
}

void FitToScreen::Apply() {
  const auto& app = Engine::App();
  _lastWidth = app.screenWidth();
  _lastHeight = app.screenHeight();
  Engine::Canvas* canvas = Engine::Canvas::Of(*gameObject());
  if (canvas) canvas->Refresh();
  const Engine::Vector2 canvasSize =
      canvas ? canvas->canvasSize() : Engine::Vector2(static_cast<float>(_lastWidth), static_cast<float>(_lastHeight));
  _fit = Compute({static_cast<float>(_lastWidth), static_cast<float>(_lastHeight)}, canvasSize);
  _isChangeHorizontal = _fit.horizontal;
  _isChangeVertical = _fit.vertical;
  rectTransform().SetLocalScale({_fit.scale, _fit.scale, 0});
  // The pinch view holds the fitted picture: its content is the picture's size on screen.
  if (auto* pinch = gameObject()->GetComponentInParent<PinchableScrollRect>())
    pinch->SetFrame(_fit.view, {PICTURE_WIDTH * _fit.scale, PICTURE_HEIGHT * _fit.scale}, _fit.centre);
  const bool again = _applied;
  _applied = true;
  if (again && onFitChanged) onFitChanged();
}

// ---------------------------------------------------------------- covers

void IngameBlackCover::Awake() {
  const Engine::GameObject* root = gameObject();
  while (root->parent()) root = root->parent();
  auto find = [&](const char* name) { return FindElement(*root, name); };
  _transDestLeft = find("_transDestLeft");
  _transDestRight = find("_transDestRight");
  _transDestTop = find("_transDestTop");
  _transDestBottom = find("_transDestBottom");
  _transLeft = FindElement(*gameObject(), "_transLeft");
  _transRight = FindElement(*gameObject(), "_transRight");
  _transTop = FindElement(*gameObject(), "_transTop");
  _transBottom = FindElement(*gameObject(), "_transBottom");
}

void IngameBlackCover::SetPosition() {
  const std::pair<Engine::GameObject*, Engine::GameObject*> pairs[] = {{_transLeft.get(), _transDestLeft.get()},
                                                                       {_transRight.get(), _transDestRight.get()},
                                                                       {_transTop.get(), _transDestTop.get()},
                                                                       {_transBottom.get(), _transDestBottom.get()}};
  for (auto [cover, dest] : pairs)
    if (cover && dest) cover->rectTransform().SetPosition(dest->rectTransform().position());
}

float IngameBlackCover::GetLeftPosition() const {
  return _transDestLeft ? _transDestLeft->rectTransform().position().x : 0;
}

}  // namespace WenloSoft
