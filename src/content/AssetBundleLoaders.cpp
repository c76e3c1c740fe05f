/*
 * Gives each archive family its paths and its way of building the asset index. The JSON-data
 * family walks the archive table and reads one text manifest per archive, all within the call, so
 * the table must have been read before. The resource family reads a single index document in a
 * routine of its own while a second routine waits for it, and both watch _alive because the loader
 * may go away between frames. In both families the load is marked complete before the completion
 * action runs, even if the index could not be built in full.
 */
#include "content/AssetBundleLoaders.h"

#include <fmt/format.h>

#include "content/AssetBundleUtility.h"
#include "frame/WLDebug.h"
#include "frame/WLUtility.h"
#include "platform/archive/FileIO.h"

namespace WenloSoft {

namespace {
// Largest text manifest or asset index read: far above any real one, small enough that a
// huge file in the packaged-data folder cannot exhaust memory.
constexpr uint64_t kMaxIndexFileBytes = 64ull * 1024 * 1024;

}  // namespace

// ---- JSON-data family ----

void AssetBundleLoaderJsonData::InitAssetBunleLoader() {
  InitCommon(E_AssetBundleType::JSON_DATA, AssetBundleUtility::BUNDLE_JSON_DATA_REAL_PATH(),
             "WorkAssets/AssetBundle/JsonData/");
}

// Reached when the manifest archive or a text manifest cannot be read. It only logs; nothing is
// started again from here.
void AssetBundleLoaderJsonData::RetryCheckVersion() { WLDebug::LogWarning("제이슨 번들 버전체크 다시 실행 필요"); }

void AssetBundleLoaderJsonData::RetryDownLoadAssetBundle() { WLDebug::LogWarning("제이슨 번들 다운로드 다시 실행 필요"); }

void AssetBundleLoaderJsonData::DownloadAssetBundle(std::function<void()> OnComplete_) {
  // Every archive is present: nothing is fetched, the index is built at once.
  SetAssetBundleNameDictionary3();
  _listDownloadAssetBundleData.clear();
  // Set before the action so that code run by it already sees isLoadComplete() as true.
  _bLoadComplete = true;
  if (OnComplete_) OnComplete_();
}

// Starts from an empty index. When a manifest cannot be read, the names added from earlier
// archives stay and the later archives go unindexed.
void AssetBundleLoaderJsonData::SetAssetBundleNameDictionary3() {
  _dicAssetBundleName.clear();
  const size_t total = _listAssetBundleData.size();
  size_t current = 0;
  // Walks a copy of the list, which keeps the loop and its records valid even if the table changes
  // meanwhile.
  for (const auto& data : std::vector<std::shared_ptr<AssetBundleData>>(_listAssetBundleData)) {
    std::string path = _strLocalPath + "/" + data->assetBundleName + ".manifest";
    std::optional<std::string> text = Engine::ReadTextFile(path, kMaxIndexFileBytes);
    if (!text) {
      WLDebug::LogError("www resource ManifestTotalInfo fail - error : cannot read " + path);
      RetryCheckVersion();
      return;
    }
    AddAssetBundleDictionary(*text, data->assetBundleName);
    ++current;
    // The casts make this a fraction: with 4 archives it logs 0.25, 0.5, 0.75 and 1, where
    // whole-number division would give 0 until the last.
    WLDebug::Log(fmt::format("{0} 번들로드 진행률", static_cast<float>(current) / static_cast<float>(total)));
  }
}

// ---- resource family ----

void AssetBundleLoaderResource::InitAssetBunleLoader() {
  InitCommon(E_AssetBundleType::RESOURCE, AssetBundleUtility::BUNDLE_RESOURCE_REAL_PATH(),
             "WorkAssets/AssetBundle/Resource/");
}

void AssetBundleLoaderResource::RetryCheckVersion() { WLDebug::LogWarning("리소스 번들 버전 체크 다시 실행 필요"); }

void AssetBundleLoaderResource::RetryDownLoadAssetBundle() { WLDebug::LogWarning("리소스 번들 다운로드 다시 실행 필요"); }

void AssetBundleLoaderResource::DownloadAssetBundle(std::function<void()> OnComplete_) {
  WLUtility::SetStartTask(DownloadRoutine(std::move(OnComplete_)));
}

Engine::Routine AssetBundleLoaderResource::DownloadRoutine(std::function<void()> OnComplete_) {
  std::weak_ptr<bool> alive = _alive;
  // Shared with the callback, because the index routine may outlive this one and must not write
  // into a frame that is gone.
  auto ended = std::make_shared<bool>(false);
  SetAssetBundleNameDictionary([ended] { *ended = true; });
  // The second condition is needed because the index routine returns without calling onEnd once
  // the loader is gone; waiting on the flag alone would then never end.
  auto indexBuilt = [ended, alive] { return *ended || alive.expired(); };
  co_await Engine::WaitUntil(indexBuilt);
  // Must come before any member is touched, as the wait may have ended because the loader was
  // destroyed.
  if (alive.expired()) co_return;
  _listDownloadAssetBundleData.clear();
  _bLoadComplete = true;
  if (OnComplete_) OnComplete_();
}

void AssetBundleLoaderResource::SetAssetBundleNameDictionary(std::function<void()> onEnd) {
  WLUtility::SetStartTask(SetAssetBundleNameDictionaryRoutine(std::move(onEnd)));
}

Engine::Routine AssetBundleLoaderResource::SetAssetBundleNameDictionaryRoutine(std::function<void()> onEnd) {
  std::weak_ptr<bool> alive = _alive;
  _dicAssetBundleName.clear();
  std::string path = AssetBundleUtility::GetManifestTotalInfoPath(AssetBundleUtility::strPlatform);
  std::optional<std::string> text = Engine::ReadTextFile(path, kMaxIndexFileBytes);
  if (!text) {
    WLDebug::LogError("www resource ManifestTotalInfo fail - error : cannot read " + path);
    RetryCheckVersion();
    // Reports the end after a failure too, or DownloadRoutine would go on waiting. The index stays
    // empty, since it was cleared above.
    if (onEnd) onEnd();
    co_return;
  }
  // A faulty document does not end the routine: it still waits its frame and calls onEnd.
  if (!BuildIndexFromText(*text, path)) RetryCheckVersion();
  co_await Engine::WaitFrames(1);
  // The loader can be destroyed during the frame wait, and onEnd is then dropped.
  if (alive.expired()) co_return;
  if (onEnd) onEnd();
}

}  // namespace WenloSoft
