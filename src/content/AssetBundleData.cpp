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
    if (self->assetBundleDataState == E_AssetBundleDataState::LOADED) break;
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
      if (dep && dep->assetBundleDataState != E_AssetBundleDataState::LOADED) {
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

void AssetBundleData::OpenFile() {
  std::string path = fmt::format("{}/{}", _assetBundleLoaderBase ? _assetBundleLoaderBase->GetLocalPath() : "",
                                 assetBundleName);
  assetbundle = OpenedArchive::Open(path);
  _listUsingAsset.clear();
}

void AssetBundleData::LoadAssetBundle(bool bLoadWithDependencies, const std::string& requester) {
  // Open already, or being opened over frames (its file is open from the first step): one more
  // reference. An archive whose file could not be opened is tried again.
  if (assetBundleDataState != E_AssetBundleDataState::UNLOAD && assetbundle) {
    IncreaseReference(requester);
    if (assetBundleDataState == E_AssetBundleDataState::LOADED || !bLoadWithDependencies) return;
  } else {
    ReadyReferenceList();
    IncreaseReference(requester);
    OpenFile();
    assetBundleDataState = E_AssetBundleDataState::LOADED;
  }
  if (!bLoadWithDependencies) return;
  for (const std::string& name : dependencyNames)
    if (AssetBundleData* dep = Dependency(name)) dep->LoadAssetBundle(true, assetBundleName);
}

void AssetBundleData::LoadAssetBundleAsync(bool bLoadWithDependencies, DelegateAssetBundleLoadComplete complete,
                                           const std::string& requester,
                                           std::shared_ptr<DependencyAssetBundleLoadState> state) {
  if (state) state->isLoading = assetBundleDataState == E_AssetBundleDataState::LOADING;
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
  OpenFile();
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
    WLDebug::LogError("AssetBundle is null [assetBundleName_ = " + self->assetBundleName);
    co_return;
  }
  self->MarkAssetInUse(name);
  std::shared_ptr<OpenedArchive> archive = self->assetbundle;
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
    std::thread([job, archive, entry = *textureEntry, name] {
      if (auto bytes = archive->ReadEntry(entry)) job->texture = AssetDecode::DecodeTexture(name, *bytes, archive->Where(entry));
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
  // A missing asset ends silently.
  if (asset && complete) complete(std::move(asset));
}
}  // namespace

}  // namespace WenloSoft
