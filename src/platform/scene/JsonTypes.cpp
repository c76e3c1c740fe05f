/*
 * Converts the vector, color and rectangle types to and from JSON. Each ReadScalar overload fills
 * a local float array, lets ReadNumbers overwrite it from an array or an object, and assigns the
 * output only on success, so a failed read leaves the caller's value as it was. The to_json
 * functions write plain arrays that ReadScalar accepts back.
 */
#include "platform/scene/JsonTypes.h"

namespace Engine {

namespace {
// Reads up to `count` numbers from an array (at least `required`), or the named members of an
// object (each optional member keeps its value).
bool ReadNumbers(const Json::Value& v, float* out, size_t required, const char* const* names, size_t count) {
  if (v.is_array()) {
    if (v.size() < required || v.size() > count) return false;
    // Types are checked in a pass of their own, so [1, "a"] fails before out[0] is written.
    for (size_t i = 0; i < v.size(); ++i)
      if (!v[i].is_number()) return false;
    for (size_t i = 0; i < v.size(); ++i) out[i] = v[i].get<float>();
    return true;
  }
  if (v.is_object()) {
    for (size_t i = 0; i < count; ++i) {
      auto it = v.find(names[i]);
      if (it == v.end()) {
        if (i < required) return false;
        continue;
      }
      if (!it->is_number()) return false;
    }
    for (size_t i = 0; i < count; ++i)
      if (auto it = v.find(names[i]); it != v.end()) out[i] = it->get<float>();
    return true;
  }
  return false;
}
}  // namespace

bool ReadScalar(const Json::Value& v, Vector2& out) {
  static const char* const names[] = {"x", "y"};
  float f[2] = {out.x, out.y};
  if (!ReadNumbers(v, f, 2, names, 2)) return false;
  out = {f[0], f[1]};
  return true;
}

bool ReadScalar(const Json::Value& v, Vector3& out) {
  static const char* const names[] = {"x", "y", "z"};
  // Starting from the current values keeps z when it is left out: reading [4, 5] onto (1, 2, 3)
  // gives (4, 5, 3).
  float f[3] = {out.x, out.y, out.z};
  if (!ReadNumbers(v, f, 2, names, 3)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool ReadScalar(const Json::Value& v, Color& out) {
  static const char* const names[] = {"r", "g", "b", "a"};
  // Alpha starts at 1 instead of out.a, so reading [r, g, b] sets it to 1 whatever it was before.
  float f[4] = {out.r, out.g, out.b, 1};
  if (!ReadNumbers(v, f, 3, names, 4)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

bool ReadScalar(const Json::Value& v, Rect& out) {
  static const char* const names[] = {"x", "y", "width", "height"};
  float f[4] = {out.x, out.y, out.width, out.height};
  if (!ReadNumbers(v, f, 4, names, 4)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

void to_json(Json::Value& j, const Vector2& v) { j = Json::Value::array({v.x, v.y}); }
void to_json(Json::Value& j, const Vector3& v) { j = Json::Value::array({v.x, v.y, v.z}); }
void to_json(Json::Value& j, const Color& v) { j = Json::Value::array({v.r, v.g, v.b, v.a}); }
void to_json(Json::Value& j, const Rect& v) { j = Json::Value::array({v.x, v.y, v.width, v.height}); }

}  // namespace Engine
