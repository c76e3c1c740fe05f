/*
 * Animates a growing run of dots at the right edge of a parent label. Initialize finds the labels
 * and sets the anchor; Begin prepares the parent and starts two routines, one that sets the
 * alignment once and one that keeps counting. _nCurrentDotCount carries the animation's state from
 * tick to tick, and ShowDots turns it into text.
 */
#include "frame/ui/UIDotDotDotText.h"

#include <algorithm>

#include "frame/WLDebug.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace WenloSoft {

void UIDotDotDotText::Initialize() {
  _bInitialized = false;
  Engine::GameObject* element = gameObject();
  _textDotDotDot = element->GetComponent<Engine::Text>();
  if (!_textDotDotDot) {
    WLDebug::LogError("UIDotDotDotText: " + element->name() + " has no label for the dots", element);
    return;
  }
  if (Engine::GameObject* parent = element->parent()) {
    _textParent = parent->GetComponent<Engine::Text>();
    _sizeFilterParent = parent->GetComponent<Engine::ContentSizeFitter>();
  }
  Engine::RectTransform& rect = element->rectTransform();
  // With the anchor on the parent's right edge and the pivot on its own left edge, the dots begin
  // where the parent's box ends.
  rect.SetAnchorMin({1.0f, 0.5f});
  rect.SetAnchorMax({1.0f, 0.5f});
  rect.SetPivot({0.0f, 0.5f});
  _bInitialized = true;
}

void UIDotDotDotText::Begin() {
  if (!_bInitialized || !gameObject()->activeInHierarchy()) return;
  if (Engine::Text* parent = _textParent.get()) {
    parent->resizeTextForBestFit = false;
    parent->horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    if (Engine::ContentSizeFitter* fitter = _sizeFilterParent.get())
      fitter->horizontalFit = Engine::FitMode::PreferredSize;
  }
  _nCurrentDotCount = nMinDotCount;
  ShowDots();
  _align = StartRoutine(AlignNextFrame());
  _count = StartRoutine(CountUp());
}

void UIDotDotDotText::ShowDots() {
  Engine::Text* label = _textDotDotDot.get();
  if (!label) return;
  std::string dots;
  for (int i = 0; i < _nCurrentDotCount; ++i) dots += _strDot;
  label->text = std::move(dots);
}

Engine::Routine UIDotDotDotText::AlignNextFrame() {
  co_await Engine::WaitFrames(1);
  if (Engine::Text* label = _textDotDotDot.get()) {
    label->alignment = Engine::TextAnchor::MiddleLeft;
    label->horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
  }
}

Engine::Routine UIDotDotDotText::CountUp() {
  while (true) {
    co_await Engine::WaitSeconds(fDelayDotUpSecond);
    // With 0 and 3 the count runs 0, 1, 2, 3, 0, so one cycle takes four delays: 4 x 0.33 = 1.32
    // s.
    _nCurrentDotCount = _nCurrentDotCount >= nMaxDotCount ? nMinDotCount : _nCurrentDotCount + 1;
    ShowDots();
  }
}

void UIDotDotDotText::DoReset() {
  // The old routines must stop before Begin starts new ones, or two CountUp loops would advance
  // the same count.
  if (_align) StopRoutine(_align);
  if (_count) StopRoutine(_count);
  _align = {};
  _count = {};
  Initialize();
  Begin();
}

}  // namespace WenloSoft
