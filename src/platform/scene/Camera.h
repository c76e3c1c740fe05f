// Camera: an orthographic view placed on a root canvas's object. While it is enabled the canvas
// shows orthographicSize canvas units from its centre to the top edge of the screen (the canvas
// height is 2 * orthographicSize, its width follows the screen's shape) and its CanvasScaler is
// set aside; disabled, the canvas scales by its CanvasScaler again. The screen code that sizes
// a camera for its layout is the game's (DynamicScreen).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/JsonTypes.h"

namespace Engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;
  template <class V>
  void VisitFields(V& v) {
    v("orthographicSize", orthographicSize);
  }
  ENGINE_SERIALIZED_FIELDS(Component)
};

}  // namespace Engine
