/*
 * Parks scene objects by moving them under an inactive child of this one and recording a reference
 * by key. Add and AddObject fill the map, Find only looks, and Get removes the entry but does not
 * move the object. Until WenloAwake has made the holder, an object is recorded but not moved.
 */
#include "frame/ObjectPoolManager.h"

#include "frame/WLDebug.h"

namespace WenloSoft {

void ObjectPoolManager::WenloAwake() {
  Engine::GameObject::DontDestroyOnLoad(gameObject());
  objectList.clear();
  Engine::GameObject* holder = Engine::GameObject::Create("parent", gameObject());
  holder->SetActive(false);
  _parent = holder;
}

void ObjectPoolManager::Term() { objectList.clear(); }

void ObjectPoolManager::Add(Engine::GameObject* object) {
  if (!object) return;
  AddObject(object->name(), object);
}

void ObjectPoolManager::AddObject(const std::string& key, Engine::GameObject* object) {
  if (!object) return;
  auto it = objectList.find(key);
  // A key whose reference is empty counts as free and is overwritten below.
  if (it != objectList.end() && it->second) return;
  objectList[key] = object;
  if (Engine::GameObject* holder = _parent.get()) {
    if (!object->SetParent(holder)) WLDebug::LogError("ObjectPoolManager: cannot park " + key);
  }
}

bool ObjectPoolManager::Find(const std::string& key) const {
  auto it = objectList.find(key);
  return it != objectList.end() && it->second && !it->second->IsDestroyed();
}

Engine::GameObject* ObjectPoolManager::Get(const std::string& key) {
  auto it = objectList.find(key);
  if (it == objectList.end()) return nullptr;
  Engine::GameObject* object = it->second.get();
  // Erased before the destroyed check, so asking for a dead object also frees its key.
  objectList.erase(it);
  if (object && object->IsDestroyed()) return nullptr;
  return object;
}

}  // namespace WenloSoft
