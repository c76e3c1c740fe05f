#include "frame/boot/ContentChain.h"

#include <fmt/format.h>

#include <array>
#include <memory>

#include "content/AssetBundleUtility.h"
#include "content/ContentWiring.h"
#include "content/ResourceManager.h"
#include "data/GameConfig.h"
#include "data/WLDataManager.h"
#include "frame/MainThreadQueue.h"
#include "frame/WLDebug.h"
#include "frame/WLUtility.h"
#include "frame/sound/WLSound.h"
#include "platform/core/Application.h"
#include "player/LocalizationProperties.h"
#include "player/MyInfo.h"

namespace WenloSoft {

struct ContentChainSteps {
  static void Enter(int step) { ContentChain::_step = step; }
  static void Finish(bool ok) {
    ContentChain::_step = 0;
    if (ok) ContentChain::_bDone = true;
  }
};

namespace {

// The tables in the order the data manager loads them: the first one not stored is the one
// that stopped the load.
constexpr std::array<const char*, 8> kTableOrder = {"common", "episode", "imgsetH", "stageH",
                                                    "music",  "subtitle", "stringtable", "share"};

// Waits until the flag is set by a completion action, at most the step time-out of unscaled
// time (a paused game does not make a step fail).
Engine::Routine WaitFor(std::shared_ptr<bool> flag) {
  const double until = Engine::App().GetTime().unscaledTime() + ContentChain::STEP_TIME_OUT;
  while (!*flag && Engine::App().GetTime().unscaledTime() < until) co_await Engine::WaitFrames(1);
}

std::string ManifestPath(const std::string& familyPath) {
  return familyPath + "/" + AssetBundleUtility::strPlatform;
}

// Steps 5 and 6 (also the host's read before the first scene): the resource index started and,
// without waiting for it, the resource table; then the fetch and the index. Answers the fault,
// or "" when both completed.
Engine::Routine ResourceSteps(bool logged, std::shared_ptr<std::string> fault) {
  AssetBundleLoaderResource* loader = ResourceManager::Instance()->assetBundleLoaderResource.get();
  if (logged) WLDebug::Log("리소스 번들 설정");
  loader->SetAssetBundleNameDictionary();
  if (logged) WLDebug::Log("리소스 버전체크 시작");
  auto checked = std::make_shared<bool>(false);
  loader->CheckVersionAssetBundle([checked] { *checked = true; });
  co_await WaitFor(checked);
  if (!*checked) {
    *fault = fmt::format("the resource archives' table cannot be read ({})",
                         ManifestPath(AssetBundleUtility::BUNDLE_RESOURCE_REAL_PATH()));
    co_return;
  }
  if (logged) {
    ContentChainSteps::Enter(6);
    WLDebug::Log("리소스 에셋번들 다운로드");
  }
  auto indexed = std::make_shared<bool>(false);
  loader->DownloadAssetBundle([indexed] { *indexed = true; });
  co_await WaitFor(indexed);
  if (!*indexed)
    *fault = fmt::format("the resource archives' index cannot be built ({})",
                         AssetBundleUtility::GetManifestTotalInfoPath(AssetBundleUtility::strPlatform));
}

Engine::Routine ChainRoutine(ContentChain::Done onDone) {
  auto fail = [&onDone](const std::string& reason) {
    WLDebug::LogError(fmt::format("Boot: step {} did not complete: {}", ContentChain::CurrentStep(), reason));
    ContentChainSteps::Finish(false);
    if (onDone) onDone(false, reason);
  };

  // 1. The resource manager, then the JSON-data archives' table.
  ContentChainSteps::Enter(1);
  ResourceManager* manager = ResourceManager::Instance();
  ConnectContent(*manager);
  WLDebug::Log("제이슨 버전 체크 시작");
  AssetBundleLoaderJsonData& json = *manager->assetBundleLoaderJsonData;
  auto checked = std::make_shared<bool>(false);
  json.CheckVersionAssetBundle([checked] { *checked = true; });
  co_await WaitFor(checked);
  if (!*checked) {
    fail(fmt::format("the JSON-data archives' manifest cannot be read ({})",
                     ManifestPath(AssetBundleUtility::BUNDLE_JSON_DATA_REAL_PATH())));
    co_return;
  }

  // 2. The JSON-data archives fetched and indexed.
  ContentChainSteps::Enter(2);
  WLDebug::Log("제이슨 에셋번들 다운로드 시작");
  auto indexed = std::make_shared<bool>(false);
  json.DownloadAssetBundle([indexed] { *indexed = true; });
  co_await WaitFor(indexed);
  if (!*indexed) {
    fail(fmt::format("the JSON-data archives' index cannot be built ({})",
                     AssetBundleUtility::BUNDLE_JSON_DATA_REAL_PATH()));
    co_return;
  }

  // 3. The tables, which hand over to the configuration; its hook leads to step 4. Tables
  // already loaded in this process (a second run of the chain) are kept as they are.
  ContentChainSteps::Enter(3);
  WLDebug::Log("wldata 및 gameconfig 불러오기");
  auto configured = std::make_shared<bool>(false);
  GameConfig::Instance().delegateLoadComplete = [configured] { *configured = true; };
  WLDataManager& data = WLDataManager::Instance();
  if (data.isLoadComplete())
    GameConfig::Instance().LoadJson();
  else
    data.LoadAllData([] { GameConfig::Instance().LoadJson(); });
  co_await WaitFor(configured);
  if (!*configured) {
    GameConfig::Instance().delegateLoadComplete = {};
    const int stored = data.storedTableCount();
    fail(stored < static_cast<int>(kTableOrder.size())
             ? fmt::format("the data table \"{}\" cannot be loaded from the JSON-data archives ({})",
                           kTableOrder[static_cast<size_t>(stored)], AssetBundleUtility::BUNDLE_JSON_DATA_REAL_PATH())
             : std::string("the game configuration did not load"));
    co_return;
  }

  // 4. The hook cleared; step 5 at the next fixed step of the main-thread queue.
  ContentChainSteps::Enter(4);
  GameConfig::Instance().delegateLoadComplete = {};
  auto queued = std::make_shared<bool>(false);
  MainThreadQueue::Instance()->AddThread([queued] { *queued = true; });
  co_await WaitFor(queued);
  if (!*queued) {
    fail("the main-thread queue did not run");
    co_return;
  }

  // 5 and 6. The resource archives.
  ContentChainSteps::Enter(5);
  auto fault = std::make_shared<std::string>();
  co_await ResourceSteps(true, fault);
  if (!fault->empty()) {
    fail(*fault);
    co_return;
  }

  // 7. The player record and the options; the display language is set from them before any
  // text is drawn (the string table reads its column from it).
  ContentChainSteps::Enter(7);
  MyInfo::Instance().account().LoadData();
  MyInfo::Instance().option().LoadData();
  LocalizationProperties::currentLanguage();
  WLDebug::Log("Sound 정보 가져오기");

  // 8. The sound information: parsed, the volumes, the start track.
  auto sounded = std::make_shared<bool>(false);
  WLSound::StartAtBoot([sounded] { *sounded = true; });
  ContentChainSteps::Enter(8);
  co_await WaitFor(sounded);
  if (!*sounded) {
    fail(fmt::format("the sound information \"{}\" cannot be loaded from the JSON-data archives ({})",
                     WLSound::SOUND_INFO, AssetBundleUtility::BUNDLE_JSON_DATA_REAL_PATH()));
    co_return;
  }
  ContentChainSteps::Finish(true);
  if (onDone) onDone(true, {});
}

Engine::Routine ReadResourceIndexRoutine(ContentChain::Done onDone) {
  ResourceManager* manager = ResourceManager::Instance();
  ConnectContent(*manager);
  auto fault = std::make_shared<std::string>();
  co_await ResourceSteps(false, fault);
  if (!fault->empty()) WLDebug::LogError("Boot: " + *fault);
  if (onDone) onDone(fault->empty(), *fault);
}

}  // namespace

void ContentChain::Run(Done onDone) {
  // The main-thread queue, the configuration load and the per-second counters tick at the
  // game's fixed step, so it is set before the first of them runs.
  Engine::App().GetTime().SetFixedDeltaTime(GameConfig::FixedStepSeconds());
  WLUtility::SetStartTask(ChainRoutine(std::move(onDone)));
}

void ContentChain::ReadResourceIndex(Done onDone) {
  WLUtility::SetStartTask(ReadResourceIndexRoutine(std::move(onDone)));
}

}  // namespace WenloSoft
