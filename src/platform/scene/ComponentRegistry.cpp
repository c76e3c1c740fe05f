/*
 * Keeps two maps, class name to factory and C++ type to name, so a copier can go from a live
 * component to its name and from there to a fresh instance.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/core/Log.h"

namespace Engine {

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry* registry = new ComponentRegistry();  // used during static init and exit
  return *registry;
}

bool ComponentRegistry::Register(std::string name, std::type_index type, Factory factory) {
  if (name.empty() || !factory) return false;
  if (auto it = _names.find(type); it != _names.end() && it->second == name) return true;  // again: fine
  if (_factories.count(name)) {
    Log::Warning("Component class \"" + name + "\" registered twice; the first registration is kept");
    return false;
  }
  _factories.emplace(name, std::move(factory));
  // An existing entry stays: a class registered as "A", then "B", can be created by either name,
  // but NameOf answers "A".
  _names.emplace(type, std::move(name));
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  auto it = _factories.find(std::string(name));
  if (it == _factories.end()) return nullptr;
  return it->second();
}

bool ComponentRegistry::Has(std::string_view name) const { return _factories.count(std::string(name)) > 0; }

const std::string* ComponentRegistry::NameOf(const Component& component) const {
  // typeid looks at the dynamic type, so an unregistered subclass is not found under its base's
  // name.
  auto it = _names.find(std::type_index(typeid(component)));
  return it == _names.end() ? nullptr : &it->second;
}

}  // namespace Engine
