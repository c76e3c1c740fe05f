// UIHorizontalAligner: centres a picture and a text together on its element (an icon before a
// count). The picture is the Image on the child element "image", the text the Text on the child
// "text" (or set from code), `space` pixels apart.
// Contract:
//  - When created: both are moved out of view (x = -10000) and pivoted at their centre, so the
//    pair is never seen before it is placed.
//  - Every time it is enabled: one frame later it reads the picture's width w, one more frame
//    later the summed width s of the laid-out characters of the text; then the picture goes to
//    x = w/2 - (w + s + space)/2 and the text to that + w/2 + space + s/2 (y kept, z = 0).
#pragma once

#include "platform/core/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace WenloSoft {

class UIHorizontalAligner : public Engine::Component {
 public:
  int space = 0;

  template <class V>
  void VisitFields(V& v) {
    v("space", space);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Component)

  Engine::Image* image() const { return _image.get(); }
  Engine::Text* text() const { return _text.get(); }
  void SetTargets(Engine::Image* image, Engine::Text* text);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Hide();
  Engine::Routine Align();

  Engine::Ref<Engine::Image> _image;
  Engine::Ref<Engine::Text> _text;
  Engine::RoutineHandle _align;
};

}  // namespace WenloSoft
