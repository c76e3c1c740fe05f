// The services stage play reaches outside its own folder, gathered in one place so that the
// host wires each one once:
//  - loadStageObject: the asynchronous load of a stage object "HideStage_{n}" (the loader
//    answers on a later frame with the bundle, or with none when the object is missing or
//    broken). Not set: the resource archives of ResourceManager (StageObjectLoader.h);
//  - playEffect: a sound effect by name ("tf_collect", "tf_error", "tf_clear", "tf_btn_enter");
//  - showClearPopup: the stage-clear popup through the popup stack;
//  - showPausePopup / showTutorialPopup: the pause and tutorial popups; each calls its
//    onHidden action once when the popup has gone. While they are not wired the pause button
//    does nothing and the one-time tutorial is not consumed.
// A service that is not wired is skipped with one error line (the stage still plays).
// Main thread only. Tests install their own with ScopedStageServices.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class SpriteAsset;
class TextureAsset;
}  // namespace Engine

namespace WenloSoft {

// The members of a stage object, resolved: the coloured picture, every sprite of the picture
// (the plain picture H_{map}_o, the pieces and their icons), and the three rectangle texts.
struct StageDataBundle {
  std::shared_ptr<const Engine::TextureAsset> textureColor;
  std::vector<std::shared_ptr<const Engine::SpriteAsset>> spriteList;
  std::string easyJson;
  std::string hardJson;
  std::string veryHardJson;
};

using StageObjectCallback = std::function<void(std::shared_ptr<const StageDataBundle> bundle)>;

struct StageServices {
  std::function<void(const std::string& assetName, StageObjectCallback onLoaded)> loadStageObject;
  std::function<void(const std::string& effectName)> playEffect;
  std::function<void()> showClearPopup;
  std::function<void(std::function<void()> onHidden)> showPausePopup;
  std::function<void(std::function<void()> onHidden)> showTutorialPopup;
};

// The installed services (a plain global: main thread only).
StageServices& GetStageServices();
// Replaces the services; answers the previous ones.
StageServices InstallStageServices(StageServices services);

// Convenience calls that log once per missing service instead of failing.
void PlayStageEffect(const std::string& effectName);

class ScopedStageServices {
 public:
  explicit ScopedStageServices(StageServices services) : _previous(InstallStageServices(std::move(services))) {}
  ~ScopedStageServices() { InstallStageServices(std::move(_previous)); }
  ScopedStageServices(const ScopedStageServices&) = delete;
  ScopedStageServices& operator=(const ScopedStageServices&) = delete;

 private:
  StageServices _previous;
};

}  // namespace WenloSoft
