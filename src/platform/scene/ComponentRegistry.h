// Component classes by name, so prefab documents can name them ("Image", "PopupPause"). Each
// component class that appears in prefabs registers once, by its class name without namespace:
//
//   ENGINE_REGISTER_COMPONENT(Image)                 // at namespace scope in Image.cpp
//   ENGINE_REGISTER_COMPONENT_AS(WenloSoft::PopupPause, "PopupPause")
//   Engine::ComponentRegistry::Instance().Register<PopupPause>("PopupPause");  // explicit
//
// The macro registers during static initialisation; it lives in a .cpp that the program links
// for other reasons (the class's own methods), or the module also offers a Register...() call.
// The registry is process-wide (classes are); registering a name twice keeps the first and logs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/Component.h"

namespace Engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static ComponentRegistry& Instance();

  template <class T>
  bool Register(std::string name) {
    return Register(std::move(name), std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); });
  }
  bool Register(std::string name, std::type_index type, Factory factory);

  // A new component of the named class, or none when the name is unknown.
  std::unique_ptr<Component> Create(std::string_view name) const;
  bool Has(std::string_view name) const;
  // The registered name of the component's class; none when it is not registered.
  const std::string* NameOf(const Component& component) const;

 private:
  std::unordered_map<std::string, Factory> _factories;
  std::unordered_map<std::type_index, std::string> _names;
};

}  // namespace Engine

#define ENGINE_REGISTER_CONCAT_(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT_(a, b)
#define ENGINE_REGISTER_COMPONENT_AS(Class, Name)                                                     \
  static const bool ENGINE_REGISTER_CONCAT(engineComponentRegistered_, __LINE__) [[maybe_unused]] = \
      ::Engine::ComponentRegistry::Instance().Register<Class>(Name)
#define ENGINE_REGISTER_COMPONENT(Class) ENGINE_REGISTER_COMPONENT_AS(Class, #Class)
