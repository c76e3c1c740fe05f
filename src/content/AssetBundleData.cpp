#include "content/AssetBundleData.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <fmt/format.h>

#include "content/AssetBundleLoaderBase.h"
#include "frame/WLDebug.h"
#include "frame/WLObjectPool.h"
#include "frame/WLUtility.h"
#include "frame/WaitCache.h"
#include "platform/archive/ZipArchive.h"

namespace WenloSoft {

namespace {
using WaitList = std::vector<std::weak_ptr<AssetBundleData>>;
// How often a load over frames checks whether the archives it waits for are open.
constexpr float kPollSeconds = 0.1f;

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

Engine::Routine WaitUntilLoaded(std::weak_ptr<AssetBundleData> weak, std::function<void()> complete) {
  for (;;) {
    auto self = weak.lock();
    if (!self) co_return;
    if (self->assetBundleDataState == E_AssetBundleDataState::LOADED || self->openFailed) break;
    self.reset();
    co_await WaitCache::WaitForSeconds(kPollSeconds);
  }
  if (complete) complete();
}

Engine::Routine OpenOverFrames(std::weak_ptr<AssetBundleData> weak, std::vector<std::weak_ptr<AssetBundleData>> deps,
                               std::function<void()> complete) {
  // A wait list from the shared pool, emptied before use (pooled lists are not reset).
  auto& pool = WLObjectPool<WaitList>::Instance();
  std::shared_ptr<WaitList> waitList = pool.Get();
  waitList->clear();
  for (auto& weakDep : deps) {
    auto self = weak.lock();
    auto dep = weakDep.lock();
    if (!self) break;
    if (dep) {
      dep->LoadAssetBundleAsync(true, nullptr, self->assetBundleName, self->dependencyLoadState());
    }
    self.reset();
    dep.reset();
    co_await Engine::WaitFrames(1);
    self = weak.lock();
    if (!self) break;
    // A dependency that was already opening when asked is not waited for: it may be waiting
    // for this archive (two archives that depend on each other).
    if (!self->dependencyLoadState()->isLoading) waitList->push_back(weakDep);
    self->dependencyLoadState()->isLoading = false;
  }
  for (;;) {
    bool ready = true;
    for (auto& weakDep : *waitList) {
      auto dep = weakDep.lock();
      // A dependency that cannot be opened is not waited for.
      if (dep && dep->assetBundleDataState != E_AssetBundleDataState::LOADED && !dep->openFailed) {
        ready = false;
        break;
      }
    }
    if (ready) break;
    co_await WaitCache::WaitForSeconds(kPollSeconds);
  }
  waitList->clear();
  pool.Release(waitList);
  auto self = weak.lock();
  if (!self) co_return;
  self->assetBundleDataState = E_AssetBundleDataState::LOADED;
  if (complete) complete();
}

Engine::Routine LoadAssetOverFrames(std::weak_ptr<AssetBundleData> weak, std::string name, AssetKind kind,
                                    AssetBundleData::DelegateAssetLoadComplete complete);
}  // namespace

AssetBundleData::AssetBundleData(E_AssetBundleType type, std::string name, bool downloaded,
                                 AssetBundleLoaderBase* loader)
    : assetBundleName(std::move(name)), isDownloaded(downloaded), _eAssetBundleType(type), _assetBundleLoaderBase(loader) {}

AssetBundleData* AssetBundleData::Dependency(const std::string& name) const {
  AssetBundleData* dep = _assetBundleLoaderBase ? _assetBundleLoaderBase->GetAssetBundleData(name) : nullptr;
  if (!dep) WLDebug::LogError("AssetBundleData is null [ assetBundleName = " + name);
  return dep;
}

bool AssetBundleData::OpenFile() {
  std::string path = fmt::format("{}/{}", _assetBundleLoaderBase ? _assetBundleLoaderBase->GetLocalPath() : "",
                                 assetBundleName);
  assetbundle = OpenedArchive::Open(path);
  _listUsingAsset.clear();
  openFailed = !assetbundle;
  if (openFailed) {
    // The reader has logged the file and the reason.
    assetBundleDataState = E_AssetBundleDataState::UNLOAD;
    WLDebug::LogError(fmt::format("Archive \"{}\" cannot be opened; its assets answer none until it is unloaded",
                                  assetBundleName));
  }
  return !openFailed;
}

void AssetBundleData::LoadAssetBundle(bool bLoadWithDependencies, const std::string& requester) {
  std::vector<const AssetBundleData*> visited;
  LoadAssetBundleVisiting(bLoadWithDependencies, requester, visited);
}

void AssetBundleData::LoadAssetBundleVisiting(bool bLoadWithDependencies, const std::string& requester,
                                              std::vector<const AssetBundleData*>& visited) {
  if (openFailed) return;
  const bool seen = std::find(visited.begin(), visited.end(), this) != visited.end();
  if (!seen) visited.push_back(this);
  // Open already, or being opened over frames (its file is open from the first step): one more
  // reference. Dependencies are walked once per request, so a cycle ends.
  if (assetBundleDataState != E_AssetBundleDataState::UNLOAD && assetbundle) {
    IncreaseReference(requester);
    if (assetBundleDataState == E_AssetBundleDataState::LOADED || !bLoadWithDependencies || seen) return;
  } else {
    ReadyReferenceList();
    IncreaseReference(requester);
    if (!OpenFile()) return;  // its dependencies are not needed then
    assetBundleDataState = E_AssetBundleDataState::LOADED;
  }
  if (!bLoadWithDependencies) return;
  for (const std::string& name : dependencyNames)
    if (AssetBundleData* dep = Dependency(name)) dep->LoadAssetBundleVisiting(true, assetBundleName, visited);
}

void AssetBundleData::LoadAssetBundleAsync(bool bLoadWithDependencies, DelegateAssetBundleLoadComplete complete,
                                           const std::string& requester,
                                           std::shared_ptr<DependencyAssetBundleLoadState> state) {
  if (state) state->isLoading = assetBundleDataState == E_AssetBundleDataState::LOADING;
  if (openFailed) {
    // Known not to open: the request goes on at once and finds no archive.
    if (complete) complete();
    return;
  }
  if (assetBundleDataState == E_AssetBundleDataState::LOADING) {
    IncreaseReference(requester);
    WLUtility::SetStartTask(WaitUntilLoaded(weak_from_this(), std::move(complete)));
    return;
  }
  if (assetBundleDataState == E_AssetBundleDataState::LOADED && assetbundle) {
    IncreaseReference(requester);
    if (complete) complete();
    return;
  }
  assetBundleDataState = E_AssetBundleDataState::LOADING;
  ReadyReferenceList();
  IncreaseReference(requester);
  if (!OpenFile()) {
    if (complete) complete();
    return;
  }
  std::vector<std::weak_ptr<AssetBundleData>> deps;
  if (bLoadWithDependencies) {
    for (const std::string& name : dependencyNames)
      if (AssetBundleData* dep = Dependency(name)) deps.push_back(dep->weak_from_this());
  }
  WLUtility::SetStartTask(OpenOverFrames(weak_from_this(), std::move(deps), std::move(complete)));
}

std::shared_ptr<Engine::Asset> AssetBundleData::GetAsset(const std::string& strAssetName, AssetKind kind,
                                                         bool bAutoLoad, bool bLoadWithDependencies) {
  if (bAutoLoad) LoadAssetBundle(bLoadWithDependencies, {});
  if (!assetbundle) {
    WLDebug::LogError("AssetBundle is null [assetBundleName_ = " + assetBundleName);
    WLDebug::LogError(fmt::format("Asset \"{}\" of archive \"{}\": the archive is not open", strAssetName, assetBundleName));
    return nullptr;
  }
  if (!Contains(_listUsingAsset, strAssetName)) _listUsingAsset.push_back(strAssetName);
  return assetbundle->Load(strAssetName, kind);
}

void AssetBundleData::MarkAssetInUse(const std::string& strAssetName) {
  if (!Contains(_listUsingAsset, strAssetName)) _listUsingAsset.push_back(strAssetName);
}

void AssetBundleData::GetAssetAsync(const std::string& strAssetName, AssetKind kind, bool bLoadWithDependencies,
                                    DelegateAssetLoadComplete complete) {
  std::weak_ptr<AssetBundleData> weak = weak_from_this();
  LoadAssetBundleAsync(bLoadWithDependencies, [weak, strAssetName, kind, complete = std::move(complete)]() mutable {
    WLUtility::SetStartTask(LoadAssetOverFrames(weak, strAssetName, kind, std::move(complete)));
  });
}

bool AssetBundleData::UnloadAsset(const std::string& strAssetName) {
  if (!assetbundle) return false;
  auto it = std::find(_listUsingAsset.begin(), _listUsingAsset.end(), strAssetName);
  if (it != _listUsingAsset.end()) _listUsingAsset.erase(it);
  CreateReferenceList();
  isLoadedByDependencies = true;
  if (IsValidUnload()) UnloadAssetBundle();
  return true;
}

void AssetBundleData::UnloadAssetBundle() {
  Unload();
  for (const std::string& name : dependencyNames) {
    AssetBundleData* dep = _assetBundleLoaderBase ? _assetBundleLoaderBase->GetAssetBundleData(name) : nullptr;
    if (dep) dep->UnloadDependencyAssetBundle(assetBundleName);
  }
}

bool AssetBundleData::UnloadDependencyAssetBundle(const std::string& requester) {
  // A closed archive answers at once, which also ends the recursion of mutual dependencies.
  if (!assetbundle) return false;
  if (!DecreaseReference(requester)) return false;
  UnloadAssetBundle();
  return true;
}

void AssetBundleData::Unload() {
  openFailed = false;  // the next request tries the file again
  if (!assetbundle) return;
  assetbundle->Close();
  assetbundle.reset();
  assetBundleDataState = E_AssetBundleDataState::UNLOAD;
}

void AssetBundleData::ReadyReferenceList() {
  isLoadedByDependencies = true;
  if (!_listLoadedReference) _listLoadedReference.emplace();
  else _listLoadedReference->clear();
}

void AssetBundleData::CreateReferenceList() {
  if (!_listLoadedReference) _listLoadedReference.emplace();
}

void AssetBundleData::IncreaseReference(const std::string& name) {
  CreateReferenceList();
  if (name.empty()) {
    isLoadedByDependencies = false;
  } else if (!Contains(*_listLoadedReference, name)) {
    _listLoadedReference->push_back(name);
  }
}

bool AssetBundleData::DecreaseReference(const std::string& name) {
  CreateReferenceList();
  auto it = std::find(_listLoadedReference->begin(), _listLoadedReference->end(), name);
  if (it != _listLoadedReference->end()) _listLoadedReference->erase(it);
  return IsValidUnload();
}

bool AssetBundleData::IsValidUnload() const {
  return isLoadedByDependencies && (!_listLoadedReference || _listLoadedReference->empty()) && _listUsingAsset.empty();
}

namespace {
Engine::Routine LoadAssetOverFrames(std::weak_ptr<AssetBundleData> weak, std::string name, AssetKind kind,
                                    AssetBundleData::DelegateAssetLoadComplete complete) {
  std::shared_ptr<AssetBundleData> self = weak.lock();
  if (!self) co_return;
  if (!self->assetbundle) {
    // Nothing will come: the caller hears so now rather than waiting for ever.
    WLDebug::LogError("AssetBundle is null [assetBundleName_ = " + self->assetBundleName);
    WLDebug::LogError(fmt::format("Asset \"{}\" of archive \"{}\": the archive cannot be opened; the request answers none",
                                  name, self->assetBundleName));
    if (complete) complete(nullptr);
    co_return;
  }
  self->MarkAssetInUse(name);
  std::shared_ptr<OpenedArchive> archive = self->assetbundle;
  const std::string archiveName = self->assetBundleName;
  self.reset();

  std::shared_ptr<Engine::Asset> asset = archive->Cached(name, kind);
  std::optional<std::string> textureEntry =
      (kind == AssetKind::Texture && !asset) ? archive->TextureEntry(name) : std::nullopt;
  if (textureEntry) {
    // Pictures are read and decoded on a worker; the result is taken up here, on the main thread.
    struct Job {
      std::atomic<bool> done{false};
      std::shared_ptr<Texture> texture;
    };
    auto job = std::make_shared<Job>();
    // The worker holds the zip reader, not the archive: the archive may be closed (UnloadAll)
    // while it reads, and the reader then lives until the worker is done with it.
    std::thread([job, reader = archive->Reader(), entry = *textureEntry, name, where = archive->Where(*textureEntry)] {
      if (reader)
        if (auto bytes = reader->Read(entry)) job->texture = AssetDecode::DecodeTexture(name, *bytes, where);
      job->done.store(true);
    }).detach();
    auto decoded = [job] { return job->done.load(); };
    co_await Engine::WaitUntil(decoded);
    asset = archive->Adopt(name, kind, job->texture);
  } else {
    // Everything else is small: it arrives in the next frame.
    co_await Engine::WaitFrames(1);
    if (!asset) asset = archive->Load(name, kind);
  }
  // A missing (or malformed) asset answers none, so that its caller does not wait for ever.
  if (!asset)
    WLDebug::LogError(fmt::format("Asset \"{}\" of archive \"{}\": no {} of that name could be taken from the archive; "
                                  "the request answers none",
                                  name, archiveName, AssetKindName(kind)));
  if (complete) complete(std::move(asset));
}
}  // namespace

}  // namespace WenloSoft
