// IngameManager: the view fitting's side of the stage screen — binding the fit, the covers and
// the zoom view, remembering the buttons' and the bar's layout places, and laying them out after
// each fit (see FitToScreen.h for the fit itself).
#include <fmt/format.h>

#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "stage/FitToScreen.h"
#include "stage/IngameManager.h"
#include "stage/PinchableScrollRect.h"
#include "stage/StageElements.h"
#include "stage/StageLog.h"

namespace WenloSoft {

void IngameManager::BindFitElements() {
  const Engine::GameObject& root = *gameObject();
  _fitToScreen = FindComponent<FitToScreen>(root, "_fitToScreen");
  _ingameBlackCover = FindComponent<IngameBlackCover>(root, "_ingameBlackCover");
  _pinchable = FindComponent<PinchableScrollRect>(root, "_pinchable");
  blackCoversWidth.clear();
  blackCoversHeight.clear();
  if (_ingameBlackCover) {
    for (auto* cover : {_ingameBlackCover->transLeft(), _ingameBlackCover->transRight()})
      if (cover) blackCoversWidth.push_back(cover);
    for (auto* cover : {_ingameBlackCover->transTop(), _ingameBlackCover->transBottom()})
      if (cover) blackCoversHeight.push_back(cover);
  }
  for (const char* name : {"_fitToScreen", "_ingameBlackCover", "_pinchable"})
    if (!FindElement(root, name)) StageLog::Error(fmt::format("IngameManager: the stage screen has no element {}", name));
  if (pause_btn) _vecPauseOriginal = pause_btn->rectTransform().anchoredPosition();
  if (hint_btn) _vecHintOriginal = hint_btn->rectTransform().anchoredPosition();
  if (_goHideBg) {
    _vecHideBottomOriginalBottom = _goHideBg->rectTransform().offsetMin().y;
    _vecHideBottomOriginalTop = _goHideBg->rectTransform().offsetMax().y;
  }
  // A resized window fits the picture again and lays the screen out after it.
  Engine::Ref<IngameManager> self = this;
  if (_fitToScreen) _fitToScreen->onFitChanged = [self] {
    if (self) self->LayoutFit();
  };
  // A pinch, and every frame its zoom still eases, blocks taps for a moment.
  if (_pinchable) _pinchable->AddListener([self] {
    if (self) self->OnPinch();
  });
}

void IngameManager::ResetBlackCovers() {
  for (Engine::GameObject* cover : blackCoversWidth) {
    Engine::Vector2 p = cover->rectTransform().anchoredPosition();
    cover->rectTransform().SetAnchoredPosition({0, p.y});
  }
  for (Engine::GameObject* cover : blackCoversHeight) {
    Engine::Vector2 p = cover->rectTransform().anchoredPosition();
    cover->rectTransform().SetAnchoredPosition({p.x, 0});
  }
}

void IngameManager::LayoutFit() {
  if (_ingameBlackCover) _ingameBlackCover->SetPosition();
  if (pause_btn) pause_btn->rectTransform().SetAnchoredPosition(_vecPauseOriginal);
  if (hint_btn) hint_btn->rectTransform().SetAnchoredPosition(_vecHintOriginal);
  if (_goHideBg) {
    _goHideBg->rectTransform().SetOffsetMin({0, _vecHideBottomOriginalBottom});
    _goHideBg->rectTransform().SetOffsetMax({0, _vecHideBottomOriginalTop});
  }
  // Outside the shapes the picture was drawn for it sits in the area the buttons and the bar
  // leave free: on a wide screen the buttons stay in the side columns, on a tall one the hint
  // button joins the pause button in the top band (its own corner is over the picture).
  if (_fitToScreen && _fitToScreen->isChangeVertical() && hint_btn) {
    const Engine::Canvas* canvas = Engine::Canvas::Of(*gameObject());
    const float height = canvas ? canvas->canvasSize().y : 0;
    hint_btn->rectTransform().SetAnchoredPosition({_vecHintOriginal.x, height + _vecPauseOriginal.y});
  }
}

float IngameManager::GetOriginalImageLeftPosition() const {
  if (_fitToScreen && _fitToScreen->isChangeHorizontal() && _ingameBlackCover)
    return _ingameBlackCover->GetLeftPosition();
  return 0;
}

}  // namespace WenloSoft
