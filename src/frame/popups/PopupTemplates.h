// The popup stack's reach into the resource archives: a popup template (a prefab named after
// the popup class) loaded over frames with its archive's dependencies, instantiated under the
// stack, and released again. Used by PopupSingletonBase only. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace WenloSoft {

class PrefabAsset;

namespace PopupTemplates {

// Asks the resource archives for the template; `onArrived` gets it, or none when the archives
// have no such object or cannot be read (also when no resource loader exists). Called once,
// on a later frame when the archive has to be opened.
void Load(const std::string& strClass, std::function<void(std::shared_ptr<PrefabAsset>)> onArrived);
// Makes an instance of the template under `parent` and answers its root's component whose
// registered class name is `strClass` (none, logged, when it has none: the instance is
// destroyed again).
Engine::Component* Instantiate(const PrefabAsset& prefab, const std::string& strClass,
                               Engine::GameObject* parent);
// Releases the template from the archives (its archive closes when nothing else uses it).
void Release(const std::string& strClass);

}  // namespace PopupTemplates
}  // namespace WenloSoft
