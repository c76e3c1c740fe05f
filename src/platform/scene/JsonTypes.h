// JSON forms of the engine's value types, so component fields of these types can be listed in
// VisitFields: Vector2 [x,y], Vector3 [x,y,z] (z optional, kept), Color [r,g,b,a] (a optional, 1),
// Rect [x,y,width,height]. Objects with the member names ({"x":1,"y":2}) are read as well.
#pragma once

#include "platform/core/Math.h"
#include "platform/json/Json.h"

namespace Engine {

bool ReadScalar(const Json::Value& v, Vector2& out);
bool ReadScalar(const Json::Value& v, Vector3& out);
bool ReadScalar(const Json::Value& v, Color& out);
bool ReadScalar(const Json::Value& v, Rect& out);
void to_json(Json::Value& j, const Vector2& v);
void to_json(Json::Value& j, const Vector3& v);
void to_json(Json::Value& j, const Color& v);
void to_json(Json::Value& j, const Rect& v);

}  // namespace Engine

namespace Engine::Json::detail {
template <> struct ScalarName<Engine::Vector2> { static constexpr const char* value = "[x, y]"; };
template <> struct ScalarName<Engine::Vector3> { static constexpr const char* value = "[x, y, z]"; };
template <> struct ScalarName<Engine::Color> { static constexpr const char* value = "[r, g, b, a]"; };
template <> struct ScalarName<Engine::Rect> { static constexpr const char* value = "[x, y, width, height]"; };
}  // namespace Engine::Json::detail
