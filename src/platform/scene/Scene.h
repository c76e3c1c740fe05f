// Scene: a named set of root objects (the title, lobby and stage screens, "01_Title"...), and
// the keep-alive set of objects that survive scene changes. Owned by SceneManager.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  const std::string& name() const { return _name; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
  int rootCount() const { return static_cast<int>(_roots.size()); }
  GameObject* GetRoot(int index) const;

 private:
  friend class SceneManager;
  friend class GameObject;
  std::string _name;
  std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Engine
