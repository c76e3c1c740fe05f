// Small helpers of the stage's screen objects: the element lookups (frame/SceneElements.h) and
// the hit box a piece and the picture carry.
#pragma once

#include <string_view>

#include "frame/SceneElements.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/JsonTypes.h"

namespace WenloSoft {

// A box hit area in the element's local space (offset from the pivot, size). The pieces keep
// theirs over their rectangle; the picture's is switched off while the pause popup is open.
class BoxCollider2D : public Engine::Component {
 public:
  Engine::Vector2 offset;
  Engine::Vector2 size;
  template <class V>
  void VisitFields(V& v) {
    v("offset", offset);
    v("size", size);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Component)
};

}  // namespace WenloSoft
