/*
 * Turns one archive family's platform manifest into a table of AssetBundleData records and answers
 * asset requests by looking up two maps in turn: asset name to archive name, then archive name to
 * record. The table read has to come first, then the family's own index build; until both are
 * done, lookups by asset name find nothing. The records do the loading, unloading and reference
 * counting, and this code only picks the record and passes the call on. The synchronous and the
 * frame-spread paths share the same two lookups but report a failed one differently.
 */
#include "content/AssetBundleLoaderBase.h"

#include <fmt/format.h>

#include "content/AssetBundleUtility.h"
#include "frame/WLDebug.h"
#include "frame/WLUtility.h"
#include "platform/archive/PlatformManifest.h"
#include "platform/archive/ZipArchive.h"

namespace WenloSoft {

// Takes effect once per loader: CheckVersionRoutine reaches this on each table read, and the early
// return keeps the paths and a _bLoadComplete already set to true. With localPath
// "data/JsonData/Android" the URL becomes "data/JsonData/Android/".
void AssetBundleLoaderBase::InitCommon(E_AssetBundleType type, const std::string& localPath,
                                       const char* editorLocalPath) {
  if (_bInit) return;
  _eAssetBundleType = type;
  _bLoadComplete = false;
  _bInit = true;
  _strPlatform = AssetBundleUtility::strPlatform;
  _strLocalPath = localPath;
  _strBundleURL = fmt::format("{0}/", localPath);
  _strEditorLocalPath = editorLocalPath;
}

void AssetBundleLoaderBase::CheckVersionAssetBundle(std::function<void()> OnComplete_) {
  WLUtility::SetStartTask(CheckVersionRoutine(std::move(OnComplete_)));
}

// Has no co_await, so once the body starts the table is emptied and refilled without a frame in
// between that could see it half filled.
Engine::Routine AssetBundleLoaderBase::CheckVersionRoutine(std::function<void()> OnComplete_) {
  InitAssetBunleLoader();
  // The engine's archive cache is always ready here: there is nothing to wait for.
  // A second read of the table keeps the records of the archives it names again: assets taken
  // from them (the title scene's, read before the boot's own read) still count on them.
  std::unordered_map<std::string, std::shared_ptr<AssetBundleData>> previous;
  // The swap leaves the table empty before the manifest is opened. If the read then fails, the
  // table stays empty, and the old records lose this loader's hold on them when the routine ends.
  previous.swap(_dicAssetBundleData);
  _listDownloadAssetBundleData.clear();
  _listAssetBundleData.clear();

  // The manifest archive is named after the platform and lies in the platform's folder, for
  // example "data/JsonData/Android/Android".
  std::string path = _strBundleURL + _strPlatform;
  std::unique_ptr<Engine::ZipArchive> manifestArchive = Engine::ZipArchive::OpenFile(path);
  std::optional<Engine::PlatformManifest> manifest;
  if (manifestArchive) manifest = Engine::ReadPlatformManifest(*manifestArchive);
  if (!manifest) {
    WLDebug::LogError("www resource manifest assetBundle is null - url : " + path);
    RetryCheckVersion();
    co_return;
  }
  for (const Engine::ManifestArchive& entry : manifest->assetBundles) {
    auto kept = previous.find(entry.name);
    // A kept record is the same object as before, so its state and counts go on. A new one
    // receives this loader's pointer.
    auto data = kept != previous.end() ? kept->second
                                       : std::make_shared<AssetBundleData>(_eAssetBundleType, entry.name, true, this);
    // Set on kept records too, since the manifest just read may list other dependencies.
    data->dependencyNames = entry.dependencies;
    _listAssetBundleData.push_back(data);
    _dicAssetBundleData[entry.name] = data;
    if (!data->isDownloaded) _listDownloadAssetBundleData.push_back(data);
  }
  // Closes the manifest archive before the completion action, which may go straight on to the next
  // loading step.
  manifestArchive.reset();
  if (OnComplete_) OnComplete_();
}

// The pointer is borrowed: the table owns the record, and a later table read can drop it.
AssetBundleData* AssetBundleLoaderBase::GetAssetBundleData(const std::string& name) const {
  auto it = _dicAssetBundleData.find(name);
  return it == _dicAssetBundleData.end() ? nullptr : it->second.get();
}

// Points into the index itself, so the answer holds only until the index is cleared or rebuilt.
const std::string* AssetBundleLoaderBase::FindAssetBundleName(const std::string& strAssetName) const {
  auto it = _dicAssetBundleName.find(strAssetName);
  return it == _dicAssetBundleName.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetBundleLoaderBase::AssetBundleNames() const {
  std::vector<std::string> names;
  for (const auto& data : _listAssetBundleData) names.push_back(data->assetBundleName);
  return names;
}

// A name missing from the index gives null without a log line; an indexed name whose archive is
// not in the table gives null with one, from GetAssetIn.
std::shared_ptr<Engine::Asset> AssetBundleLoaderBase::GetAsset(const std::string& strAssetName, AssetKind kind,
                                                               bool bAutoLoad, bool bLoadWithDependencies) {
  const std::string* bundle = FindAssetBundleName(strAssetName);
  if (!bundle) return nullptr;
  return GetAssetIn(*bundle, strAssetName, kind, bAutoLoad, bLoadWithDependencies);
}

// Skips the asset index, so it also reaches assets whose names were not indexed.
std::shared_ptr<Engine::Asset> AssetBundleLoaderBase::GetAssetIn(const std::string& strAssetBundleName,
                                                                 const std::string& strAssetName, AssetKind kind,
                                                                 bool bAutoLoad, bool bLoadWithDependencies) {
  AssetBundleData* data = GetAssetBundleData(strAssetBundleName);
  if (!data) {
    WLDebug::LogError("AssetBundleData is null [ assetBundleName = " + strAssetBundleName);
    return nullptr;
  }
  return data->GetAsset(strAssetName, kind, bAutoLoad, bLoadWithDependencies);
}

// The outcome decides which action runs: an empty name runs neither, a name not in the index runs
// fail, and an archive missing from the table runs complete with null through GetAssetAsyncIn.
void AssetBundleLoaderBase::GetAssetAsync(const std::string& strAssetName, AssetKind kind, bool bLoadWithDependencies,
                                          AssetBundleData::DelegateAssetLoadComplete complete,
                                          std::function<void()> fail) {
  if (strAssetName.empty()) {
    WLDebug::LogError("Dictionary에서 key는 null이 될 수 없습니다.");
    return;
  }
  const std::string* bundle = FindAssetBundleName(strAssetName);
  if (!bundle) {
    if (fail) fail();
    return;
  }
  GetAssetAsyncIn(*bundle, strAssetName, kind, bLoadWithDependencies, std::move(complete));
}

void AssetBundleLoaderBase::GetAssetAsyncIn(const std::string& strAssetBundleName, const std::string& strAssetName,
                                            AssetKind kind, bool bLoadWithDependencies,
                                            AssetBundleData::DelegateAssetLoadComplete complete) {
  AssetBundleData* data = GetAssetBundleData(strAssetBundleName);
  if (!data) {
    WLDebug::LogError("AssetBundleData is null [ assetBundleName = " + strAssetBundleName);
    if (complete) complete(nullptr);
    return;
  }
  data->GetAssetAsync(strAssetName, kind, bLoadWithDependencies, std::move(complete));
}

bool AssetBundleLoaderBase::UnloadAsset(const std::string& strAssetName_) {
  if (strAssetName_.empty()) return false;
  const std::string* bundle = FindAssetBundleName(strAssetName_);
  if (!bundle) return false;
  AssetBundleData* data = GetAssetBundleData(*bundle);
  if (!data) return false;
  return data->UnloadAsset(strAssetName_);
}

// The flag works as a switch: false leaves all archives as they are. The records themselves stay
// in the table after Unload, so the same names can still be looked up.
void AssetBundleLoaderBase::UnloadAllAssetBundle(bool bUnloadWithAuto) {
  if (!bUnloadWithAuto) return;
  for (const auto& data : _listAssetBundleData) data->Unload();
}

}  // namespace WenloSoft
