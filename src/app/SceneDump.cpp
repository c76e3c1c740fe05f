/*
 * Turns the loaded scene into a JSON tree and boils that tree down to one number. DumpScene starts
 * at the roots of the active scene, then the kept objects, and hands them to DumpElement, which
 * calls itself for children. HashScene serializes the same tree and hashes its text, so whatever
 * changes the dump's content or format changes the hash too.
 */
#include "SceneDump.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Canvas.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace WenloSoft::App {

namespace {
// Screen rectangles are rounded to a hundredth of a pixel so that the dump (and its hash) does
// not depend on the last bits of float arithmetic.
double Round(double v) { return std::round(v * 100.0) / 100.0; }

Engine::Json::Value DumpElement(const Engine::GameObject& object) {
  using Engine::Json::Value;
  Value out = Value::object();
  out["name"] = object.name();
  out["active"] = object.activeSelf();
  out["activeInHierarchy"] = object.activeInHierarchy();
  auto corners = object.rectTransform().GetWorldCorners();
  // The box grows from the first corner rather than from zero, which would stretch it to the
  // origin. Taking the extremes of the corners gives an upright rectangle even for a rotated
  // element.
  Engine::Vector2 first = Engine::Canvas::WorldToScreen(object, corners[0]);
  float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
  for (const auto& c : corners) {
    Engine::Vector2 s = Engine::Canvas::WorldToScreen(object, c);
    minX = std::min(minX, s.x);
    maxX = std::max(maxX, s.x);
    minY = std::min(minY, s.y);
    maxY = std::max(maxY, s.y);
  }
  out["screenRect"] = Value::array({Round(minX), Round(minY), Round(maxX - minX), Round(maxY - minY)});
  Value components = Value::array();
  for (const auto& component : object.components()) {
    Value c = Value::object();
    const std::string* type = Engine::ComponentRegistry::Instance().NameOf(*component);
    // A component type without a registered name still gets an entry, marked "?".
    c["type"] = type ? *type : std::string("?");
    c["enabled"] = component->enabled();
    Value fields = Value::object();
    component->WriteFields(fields);
    // Fields share one object with "type" and "enabled", so a field with either name would replace
    // that entry.
    for (auto& item : fields.items()) c[item.key()] = item.value();
    components.push_back(std::move(c));
  }
  // Empty lists are left out: a leaf has no "children" key at all.
  if (!components.empty()) out["components"] = std::move(components);
  Value children = Value::array();
  for (int i = 0; i < object.childCount(); ++i) children.push_back(DumpElement(*object.GetChild(i)));
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}
}  // namespace

Engine::Json::Value DumpScene() {
  using Engine::Json::Value;
  auto& scenes = Engine::Scenes();
  Value out = Value::object();
  out["scene"] = scenes.activeSceneName();
  Value roots = Value::array();
  for (const auto& root : scenes.activeScene().roots()) roots.push_back(DumpElement(*root));
  out["roots"] = std::move(roots);
  Value kept = Value::array();
  for (const auto& root : scenes.keptObjects().roots()) kept.push_back(DumpElement(*root));
  out["kept"] = std::move(kept);
  return out;
}

uint64_t HashScene() {
  std::string text = Engine::Json::Write(DumpScene());
  uint64_t hash = 1469598103934665603ull;
  // Reading bytes as unsigned keeps UTF-8 bytes above 127 from being sign-extended into the hash.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace WenloSoft::App
