#include "Host.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "GameComponents.h"
#include "PopupCommands.h"
#include "SampleComponents.h"
#include "ScriptRunner.h"
#include "ServiceCommands.h"
#include "StageCommands.h"
#include "content/AssetBundleUtility.h"
#include "frame/GlobalManager.h"
#include "frame/SceneChangeManager.h"
#include "frame/boot/ContentChain.h"
#include "frame/popups/PopupTexts.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "frame/ui/TouchFeedback.h"
#include "lobby/InitScreen.h"
#include "services/WLGpgs.h"
#include "stage/IngameManager.h"
#include "stage/StageAutomation.h"
#include "stage/StagePopups.h"
#include "stage/StageServices.h"
#include "platform/core/Log.h"
#include "platform/device/NativeDialog.h"
#include "platform/device/Paths.h"
#include "platform/device/PhotoGallery.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/WebBrowser.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SqliteSettingsStore.h"

namespace WenloSoft::App {

namespace {
// Whether any line of the script is a `screenshot` command (read before the run starts, since
// the GL context has to exist before the first texture is made).
bool ScriptTakesScreenshots(const std::string& path) {
  std::ifstream script(path);
  std::string line;
  while (std::getline(script, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line.compare(start, 10, "screenshot") == 0) return true;
  }
  return false;
}
}  // namespace

Host::Host(const CommandLine& commandLine) : _commandLine(commandLine) {
  if (!_commandLine.userDir.empty()) Engine::Paths::SetUserDataFolder(_commandLine.userDir);
  if (!_commandLine.dataDir.empty()) Engine::Paths::SetDataFolder(_commandLine.dataDir);
  std::string user = Engine::Paths::UserDataFolder();
  Engine::Log::SetEcho(!_commandLine.quiet);
  Engine::Log::OpenFile(user + "/tuffle.log");

  // A script that takes screenshots needs GL even headless.
  bool wantsScreenshots = !_commandLine.scriptPath.empty() && ScriptTakesScreenshots(_commandLine.scriptPath);

  RegisterGameComponents();
  RegisterSampleComponents();

  Engine::ApplicationOptions options;
  if (!_commandLine.headless) options.clock = std::make_unique<Engine::RealClock>();
  options.seed = RunSeed(_commandLine);
  // The seed goes to the log whether it was given or drawn: "--seed N" replays the run.
  Engine::Log::Info("seed " + std::to_string(options.seed) +
                    (_commandLine.seed ? " (from --seed)" : " (drawn for this launch; replay with --seed " +
                                                                std::to_string(options.seed) + ")"));
  options.screenWidth = _commandLine.screenWidth;
  options.screenHeight = _commandLine.screenHeight;
  _app = std::make_unique<Engine::Application>(std::move(options));
  Engine::SetApp(_app.get());
  _app->GetInput().AddSource(&_scriptedInput);
  BackendChoice choice;
  choice.window = !_commandLine.headless;
  choice.offscreenGl = _commandLine.headless && wantsScreenshots;
  choice.width = _commandLine.screenWidth;
  choice.height = _commandLine.screenHeight;
  _backends = std::make_unique<Backends>(*_app, choice);
  if (choice.window && !_backends->hasWindow()) {
    // No display: the same run goes on headless, under the manual clock.
    _commandLine.headless = true;
  }
  // In a window the one-button dialog is the system's message box; headless it is logged and
  // answered at once.
  if (!_commandLine.headless) Engine::Device::InstallDialog(std::make_unique<Engine::SdlNativeDialog>());
  // In a window the wallpapers go into the player's pictures folder and a share opens the
  // picture with the desktop's program; headless they go into the user data folder's Pictures
  // and a share is logged.
  if (!_commandLine.headless) {
    Engine::Device::InstallGallery(std::make_unique<Engine::XdgPhotoGallery>());
    Engine::Device::InstallShareSheet(std::make_unique<Engine::XdgShareSheet>());
  }
  // Web pages open in the desktop's browser in a window; headless they are logged.
  if (!_commandLine.headless) Engine::Device::InstallBrowser(std::make_unique<Engine::XdgWebBrowser>());
  Engine::InstallSettings(Engine::SqliteSettingsStore::Open(user + "/settings.db"));
  // The game's sound plays on the device the backends opened; the stage plays its effects
  // through the sound manager.
  Engine::SetCurrentAudioDevice(&_backends->audio());
  GetStageServices().playEffect = [](const std::string& effectName) {
    WLSound::Instance()->effect().Play(effectName);
  };
  PopupTexts::SetEffectPlayer([](const std::string& effectName) { WLSound::Instance()->effect().Play(effectName); });
  // The stage's popups go through the stage scene's popup stack; the clear popup's close leads
  // back to the lobby.
  InstallStagePopups(GetStageServices());
  // The ring at every touch, above every scene; the stage's picture buttons get no ring.
  TouchFeedback::SetStageTouchRule({{}, [](const Engine::Button* button) {
                                       IngameManager* manager = IngameManager::InstanceIfAny();
                                       return manager && !manager->IsDestroyed() && manager->IsPictureButton(button);
                                     }});
  TouchFeedback::Create();
}

Host::~Host() {
  if (_failListener) _app->RemoveFrameStartListener(_failListener);
  _app->GetInput().RemoveSource(&_scriptedInput);
  if (auto* scenes = _app->GetSceneSystem()) scenes->Shutdown();
  GetStageServices().playEffect = {};
  PopupTexts::SetEffectPlayer({});
  TouchFeedback::SetStageTouchRule({});
  Engine::SetCurrentAudioDevice(nullptr);
  InitScreen::SetBootFailureHandler({});
  _backends.reset();
  Engine::SetApp(nullptr);
  _app.reset();
  // The game service's worker ends while the main thread's queue still exists.
  WLGpgs::Instance()->Reset();
  Engine::Log::OpenFile("");
  Engine::Device::InstallDialog(nullptr);
  Engine::Device::InstallGallery(nullptr);
  Engine::Device::InstallShareSheet(nullptr);
  Engine::Device::InstallBrowser(nullptr);
}

bool Host::StartFirstScene() {
  auto& scenes = Engine::Scenes();
  if (!_commandLine.prefabDir.empty())
    scenes.SetPrefabSource(std::make_shared<Engine::FolderPrefabSource>(_commandLine.prefabDir));
  const std::string& first = _commandLine.scene;
  const bool gameScene = _commandLine.prefabDir.empty();
  if (first.empty() && _commandLine.directStart) {
    // Automation: the content chain, then the stage of the chosen level (or of the player's own
    // progress).
    StageAutomation::DirectStart(_commandLine.level, [this](bool ok, const std::string& message) {
      if (!ok) StopWithReason("the game cannot start: " + message);
    });
    if (_commandLine.autoplayStages == 0) StopWhenTheStageFails();
    return true;
  }
  if (gameScene && first == SceneChangeManager::SceneName(E_Scene::Lobby)) {
    // The lobby: the content chain, then the scene change to it.
    StageAutomation::DirectStartScene(E_Scene::Lobby, [this](bool ok, const std::string& message) {
      if (!ok) StopWithReason("the game cannot start: " + message);
    });
    return true;
  }
  if (gameScene && (first.empty() || first == SceneChangeManager::SceneName(E_Scene::Title))) {
    StartTitle();
    return true;
  }
  if (!scenes.LoadScene(first)) {
    Engine::Log::Error("the first scene \"" + first + "\" cannot be loaded");
    return false;
  }
  return true;
}

void Host::StartTitle() {
  // The title scene and its company card are assets of the resource archives: their table and
  // index are read first; then the title opens and runs the boot behind its card. A boot that
  // cannot go on ends the game with its reason.
  InitScreen::SetBootFailureHandler(
      [this](const std::string& reason) { StopWithReason("the game cannot start: " + reason); });
  ContentChain::ReadResourceIndex([this](bool ok, const std::string& reason) {
    if (!ok) {
      StopWithReason("the game cannot start: " + reason);
      return;
    }
    const char* title = SceneChangeManager::SceneName(E_Scene::Title);
    if (!Engine::Scenes().prefabs().Exists(title) || !Engine::Scenes().LoadScene(title))
      StopWithReason(std::string("the game cannot start: the title scene ") + title +
                     " is not in the resource archives (" + AssetBundleUtility::BUNDLE_RESOURCE_REAL_PATH() + ")");
  });
}

int Host::RunScript() {
  ScriptRunner runner(*_app, _scriptedInput);
  AddStageCommands(runner.commands(), _scriptedInput);
  AddPopupCommands(runner.commands());
  AddServiceCommands(runner.commands());
  runner.screenshot = [this](const std::string& path) { return _backends->Screenshot(path); };
  return runner.RunFile(_commandLine.scriptPath);
}

void Host::StopWhenTheStageFails() {
  // A stage that cannot be played ends the run with its reason. A cleared stage stays on its
  // clear popup, whose close leads to the lobby.
  _failListener = _app->AddFrameStartListener([this](double) {
    if (StageAutomation::State() == StageAutomation::StageState::Failed)
      StopWithReason("the stage cannot be played: " + StageAutomation::SetupError());
  });
}

int Host::RunLoop() {
  // In a window the real clock paces frames to the target rate; headless runs go as fast as
  // they can under the manual clock. Both end when the game (or the window) asks to quit.
  _app->Run();
  return _exitCode;
}

void Host::StopWithReason(const std::string& reason) {
  if (_stopping) return;
  _stopping = true;
  _exitCode = 1;
  std::fprintf(stderr, "tuffle: %s\n", reason.c_str());
  Engine::Log::Error(reason);
  if (!_commandLine.scriptPath.empty() || _commandLine.autoplayStages > 0) return;
  if (_backends && _backends->hasWindow()) {
    // A window left black or white says nothing: the reason is shown, and the game ends when
    // the player has read it.
    Engine::Device::Dialog().Show("Tuffle", "The game cannot go on.\n\n" + reason, "Quit", [this] { _app->Quit(); });
    return;
  }
  _app->Quit();
}

int Host::Run() {
  if (!StartFirstScene()) return 1;
  if (!_commandLine.scriptPath.empty()) return RunScript();
  if (_commandLine.autoplayStages > 0) return Autoplay(*_app, _scriptedInput, _commandLine.autoplayStages);
  return RunLoop();
}

}  // namespace WenloSoft::App
