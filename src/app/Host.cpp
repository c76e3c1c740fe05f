#include "Host.h"

#include <cstdio>

#include "ScriptRunner.h"
#include "platform/core/Log.h"
#include "platform/device/Paths.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SqliteSettingsStore.h"

namespace WenloSoft::App {

Host::Host(const CommandLine& commandLine) : _commandLine(commandLine) {
  if (!_commandLine.userDir.empty()) Engine::Paths::SetUserDataFolder(_commandLine.userDir);
  if (!_commandLine.dataDir.empty()) Engine::Paths::SetDataFolder(_commandLine.dataDir);
  std::string user = Engine::Paths::UserDataFolder();
  Engine::Log::SetEcho(!_commandLine.quiet);
  Engine::Log::OpenFile(user + "/tuffle.log");

  Engine::ApplicationOptions options;
  options.seed = _commandLine.seed.value_or(0);
  options.screenWidth = _commandLine.screenWidth;
  options.screenHeight = _commandLine.screenHeight;
  _app = std::make_unique<Engine::Application>(std::move(options));
  Engine::SetApp(_app.get());
  _app->GetInput().AddSource(&_scriptedInput);
  Engine::InstallSettings(Engine::SqliteSettingsStore::Open(user + "/settings.db"));
}

Host::~Host() {
  _app->GetInput().RemoveSource(&_scriptedInput);
  if (auto* scenes = _app->GetSceneSystem()) scenes->Shutdown();
  Engine::SetApp(nullptr);
  _app.reset();
  Engine::Log::OpenFile("");
}

bool Host::StartFirstScene() {
  auto& scenes = Engine::Scenes();
  if (!_commandLine.prefabDir.empty())
    scenes.SetPrefabSource(std::make_shared<Engine::FolderPrefabSource>(_commandLine.prefabDir));
  std::string first = _commandLine.scene.empty() ? std::string("01_Title") : _commandLine.scene;
  if (!scenes.LoadScene(first)) {
    Engine::Log::Error("the first scene \"" + first + "\" cannot be loaded");
    return false;
  }
  return true;
}

int Host::RunScript() {
  ScriptRunner runner(*_app, _scriptedInput);
  return runner.RunFile(_commandLine.scriptPath);
}

int Host::RunHeadlessLoop() {
  // Without a script the headless host plays until the game quits.
  while (!_app->quitRequested()) _app->Tick();
  return 0;
}

int Host::Run() {
  if (!StartFirstScene()) return 1;
  if (!_commandLine.scriptPath.empty()) return RunScript();
  return RunHeadlessLoop();
}

}  // namespace WenloSoft::App
