// ObjectPoolManager: the persistent scene singleton. It is the host of every routine started
// without a host of its own (WLUtility::SetStartTask), and the parking place: screen objects
// kept by name under a hidden holder, surviving scene changes (the lobby's episode items are
// parked here by the title sequence and taken out by the lobby).
#pragma once

#include <map>
#include <string>

#include "frame/WLSceneSingleton.h"
#include "platform/scene/Ref.h"

namespace WenloSoft {

class ObjectPoolManager : public WLSceneSingleton<ObjectPoolManager> {
 public:
  // Parks the object under its own name.
  void Add(Engine::GameObject* object);
  // Parks the object under key (moved under the hidden holder); nothing when key is taken.
  void AddObject(const std::string& key, Engine::GameObject* object);
  // A parked object under key (alive) exists.
  bool Find(const std::string& key) const;
  // Takes the object out of the parking place (the caller moves it where it needs it); none
  // when missing or destroyed meanwhile.
  Engine::GameObject* Get(const std::string& key);

  // The hidden holder of parked objects.
  Engine::GameObject* parent() const { return _parent.get(); }
  size_t Count() const { return objectList.size(); }

  void WenloAwake() override;
  void Term() override;

  std::map<std::string, Engine::Ref<Engine::GameObject>> objectList;

 private:
  Engine::Ref<Engine::GameObject> _parent;
};

}  // namespace WenloSoft
