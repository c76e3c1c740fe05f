// The components pass: every screen document (".prefab") of both families names only component
// classes the game program registers. The game builds an element without a component whose
// class it does not know, so such a screen would come up without its behaviour; here it is a
// fault naming the archive, the document, the element path and the class. The registry is the
// game's own (RegisterGameComponents), so the check and the program cannot disagree.
#include <fmt/format.h>

#include <string>

#include "app/GameComponents.h"
#include "pack/ContentChecks.h"
#include "platform/json/Json.h"
#include "platform/scene/ComponentRegistry.h"

namespace Pack {

namespace {

// Deeper trees than this are not screens; walking them would only risk the stack.
constexpr int kMaxElementDepth = 128;

class ComponentWalk {
 public:
  ComponentWalk(const Engine::ComponentRegistry& registry, Report& report, std::string where)
      : _registry(registry), _report(report), _where(std::move(where)) {}

  void Element(const Engine::Json::Value& element, const std::string& parentPath, int depth) {
    if (!element.is_object()) {
      _report.Fault(fmt::format("{}: an element under \"{}\" is not an object", _where, parentPath));
      return;
    }
    if (depth > kMaxElementDepth) {
      _report.Fault(
          fmt::format("{}: elements nest deeper than {} under \"{}\"", _where, kMaxElementDepth, parentPath));
      return;
    }
    std::string name = "GameObject";
    if (auto it = element.find("name"); it != element.end() && it->is_string())
      name = it->get<std::string>();
    else if (auto nested = element.find("prefab"); nested != element.end() && nested->is_string())
      name = nested->get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (auto components = element.find("components"); components != element.end()) {
      if (!components->is_array()) {
        _report.Fault(fmt::format("{}: element \"{}\": \"components\" is not a list", _where, path));
      } else {
        for (const auto& component : *components) Component(component, path);
      }
    }
    if (auto children = element.find("children"); children != element.end() && children->is_array())
      for (const auto& child : *children) Element(child, path, depth + 1);
  }

 private:
  void Component(const Engine::Json::Value& component, const std::string& path) {
    auto type = component.is_object() ? component.find("type") : component.end();
    if (!component.is_object() || type == component.end() || !type->is_string()) {
      _report.Fault(
          fmt::format("{}: element \"{}\": a component without a class name (\"type\")", _where, path));
      return;
    }
    const std::string name = type->get<std::string>();
    if (!_registry.Has(name))
      _report.Fault(
          fmt::format("{}: element \"{}\": unknown component class \"{}\" (the game does not register it)",
                      _where, path, name));
  }

  const Engine::ComponentRegistry& _registry;
  Report& _report;
  std::string _where;
};

}  // namespace

void CheckComponents(const PackedFolder& folder, Report& report) {
  WenloSoft::RegisterGameComponents();
  const Engine::ComponentRegistry& registry = Engine::ComponentRegistry::Instance();
  for (const auto& family : folder.Families()) {
    for (const auto& archive : family.files) {
      for (const auto& file : archive.files) {
        if (KindOfPath(file.path) != AssetKind::Prefab) continue;
        const std::string where = fmt::format("{}/{}: {}", family.layout.family, archive.name, file.path);
        Engine::Json::ParseError error;
        auto document = Engine::Json::Parse(file.text, &error);
        if (!document || !document->is_object()) {
          report.Fault(fmt::format("{}: not a screen document ({})", where,
                                   document ? "not an object" : error.ToString()));
          continue;
        }
        ComponentWalk walk(registry, report, where);
        if (auto roots = document->find("roots"); roots != document->end()) {
          if (!roots->is_array()) {
            report.Fault(fmt::format("{}: \"roots\" is not a list", where));
            continue;
          }
          for (const auto& root : *roots) walk.Element(root, "", 1);
        } else {
          walk.Element(*document, "", 1);
        }
      }
    }
  }
}

}  // namespace Pack
