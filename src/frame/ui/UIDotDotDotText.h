// UIDotDotDotText: an animated "..." after a label ("Loading..."). The element carries its own
// Text (the dots); it is anchored at the right middle of its parent so the dots follow the
// parent's text (textParent, the Text on the parent element, with its size fitter
// sizeFilterParent, when there is one).
// Contract:
//  - When created: takes its own label and anchors itself at (1, 0.5) with pivot (0, 0.5).
//    Without a label of its own it writes an error and stays uninitialized (it does nothing).
//  - When started, if initialized and visible: the parent label stops best-fit sizing and
//    overflows horizontally, its fitter takes the preferred width; the dot count starts at
//    nMinDotCount; the next frame the dots align middle-left and overflow horizontally; then every
//    fDelayDotUpSecond seconds one more dot, back to nMinDotCount after nMaxDotCount.
//    With 0 and 3 the label cycles "", ".", "..", "...", "".
//  - DoReset() stops its timers and runs both steps again.
#pragma once

#include <string>

#include "platform/core/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Engine {
class ContentSizeFitter;
class Text;
}  // namespace Engine

namespace WenloSoft {

class UIDotDotDotText : public Engine::Component {
 public:
  int nMinDotCount = 0;
  int nMaxDotCount = 3;
  float fDelayDotUpSecond = 0.33f;
  std::string _strDot = ".";

  template <class V>
  void VisitFields(V& v) {
    v("nMinDotCount", nMinDotCount);
    v("nMaxDotCount", nMaxDotCount);
    v("fDelayDotUpSecond", fDelayDotUpSecond);
    v("strDot", _strDot);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Component)

  void DoReset();
  bool initialized() const { return _bInitialized; }
  int currentDotCount() const { return _nCurrentDotCount; }
  Engine::Text* textParent() const { return _textParent.get(); }

 protected:
  void Awake() override { Initialize(); }
  void Start() override { Begin(); }

 private:
  void Initialize();
  void Begin();
  void ShowDots();
  Engine::Routine AlignNextFrame();
  Engine::Routine CountUp();

  Engine::Ref<Engine::Text> _textParent;
  Engine::Ref<Engine::ContentSizeFitter> _sizeFilterParent;
  Engine::Ref<Engine::Text> _textDotDotDot;
  int _nCurrentDotCount = 0;
  bool _bInitialized = false;
  Engine::RoutineHandle _align;
  Engine::RoutineHandle _count;
};

}  // namespace WenloSoft
