/*
 * Keeps a material's property values in short lists searched by id, with ids handed out by one
 * process-wide registry. PropertyId and PropertyName lock that registry, while the material's own
 * lists have no lock. A setter overwrites the slot with its id or appends one, so an id occurs
 * once per list and slots stay in the order they were first set. Getters answer a default for a
 * missing id and add nothing.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace Engine {

namespace {
struct PropertyRegistry {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  std::deque<std::string> names;  // a deque keeps references to names stable while it grows
};
PropertyRegistry& Registry() {
  // Built on first use, so an id kept in a constant can be requested during static initialisation.
  static PropertyRegistry registry;
  return registry;
}

template <typename Slots>
auto FindSlot(Slots& slots, int id) {
  return std::find_if(slots.begin(), slots.end(), [id](const auto& s) { return s.id == id; });
}
}  // namespace

int Material::PropertyId(std::string_view name) {
  PropertyRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  // The new id is the index its name is about to get in `names`, so both containers must grow
  // together under the lock.
  auto [it, added] = r.ids.try_emplace(std::string(name), static_cast<int>(r.names.size()));
  if (added) r.names.emplace_back(name);
  return it->second;
}

const std::string& Material::PropertyName(int id) {
  static const std::string none;
  PropertyRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  if (id < 0 || static_cast<size_t>(id) >= r.names.size()) return none;
  return r.names[static_cast<size_t>(id)];
}

Material::TextureSlot& Material::TextureSlotFor(int id) {
  auto it = FindSlot(_textures, id);
  if (it != _textures.end()) return *it;
  // A new slot starts with texture 0 and the identity scale and offset, so these may be set before
  // the texture. The returned reference lasts only until another slot is added.
  return _textures.emplace_back(TextureSlot{id, 0, {1, 1, 0, 0}});
}

void Material::SetTexture(int id, TextureId texture) {
  TextureSlotFor(id).texture = texture;
}

TextureId Material::GetTexture(int id) const {
  auto it = FindSlot(_textures, id);
  return it == _textures.end() ? 0 : it->texture;
}

void Material::SetTextureScale(int id, float x, float y) {
  TextureSlot& slot = TextureSlotFor(id);
  slot.scaleOffset[0] = x;
  slot.scaleOffset[1] = y;
}

void Material::SetTextureOffset(int id, float x, float y) {
  TextureSlot& slot = TextureSlotFor(id);
  slot.scaleOffset[2] = x;
  slot.scaleOffset[3] = y;
}

MaterialVector Material::GetTextureScaleOffset(int id) const {
  auto it = FindSlot(_textures, id);
  return it == _textures.end() ? MaterialVector{1, 1, 0, 0} : it->scaleOffset;
}

void Material::SetFloat(int id, float value) {
  auto it = FindSlot(_floats, id);
  if (it != _floats.end())
    it->value = value;
  else
    _floats.push_back({id, value});
}

float Material::GetFloat(int id, float fallback) const {
  auto it = FindSlot(_floats, id);
  return it == _floats.end() ? fallback : it->value;
}

bool Material::HasFloat(int id) const {
  return FindSlot(_floats, id) != _floats.end();
}

void Material::SetVector(int id, MaterialVector value) {
  auto it = FindSlot(_vectors, id);
  if (it != _vectors.end())
    it->value = value;
  else
    _vectors.push_back({id, value});
}

MaterialVector Material::GetVector(int id, MaterialVector fallback) const {
  auto it = FindSlot(_vectors, id);
  return it == _vectors.end() ? fallback : it->value;
}

}  // namespace Engine
