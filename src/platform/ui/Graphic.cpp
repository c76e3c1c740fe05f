/*
 * Maps a mesh from local to screen pixels in place before queuing it, so a mesh must be rebuilt
 * before it is submitted again.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace Engine {

void UiDrawContext::Submit(const DrawState& state, Mesh& mesh) const {
  if (!list || mesh.IsEmpty()) return;
  for (auto& v : mesh.vertices) {
    const Vector2 p = ToScreen(v.x, v.y);
    v.x = p.x;
    v.y = p.y;
  }
  if (material) {
    DrawState withMaterial = state;
    withMaterial.material = material;
    list->AddMesh(withMaterial, mesh);
    return;
  }
  list->AddMesh(state, mesh);
}

}  // namespace Engine
