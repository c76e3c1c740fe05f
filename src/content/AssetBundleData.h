// AssetBundleData: the record of one archive of a family: its name, its direct dependencies,
// its open handle and state (UNLOAD -> LOADING -> LOADED -> UNLOAD), and the reference
// bookkeeping that decides when it may be closed: the archives that opened it as their
// dependency (_listLoadedReference), the assets taken from it and not yet released
// (_listUsingAsset), and whether it is open only for its dependents (isLoadedByDependencies).
// Owned by its loader (AssetBundleLoaderBase). Main thread only; loads over frames run as
// routines on the persistent host and hold the record weakly (a record that goes away ends them).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/AssetBundleTypes.h"
#include "content/OpenedArchive.h"

namespace WenloSoft {

class AssetBundleLoaderBase;

class AssetBundleData : public std::enable_shared_from_this<AssetBundleData> {
 public:
  using DelegateAssetBundleLoadComplete = std::function<void()>;
  using DelegateAssetBundleLoadFail = std::function<void()>;
  using DelegateAssetLoadComplete = std::function<void(std::shared_ptr<Engine::Asset>)>;

  AssetBundleData(E_AssetBundleType type, std::string name, bool downloaded, AssetBundleLoaderBase* loader);

  std::string assetBundleName;
  std::shared_ptr<OpenedArchive> assetbundle;
  std::vector<std::string> dependencyNames;
  E_AssetBundleDataState assetBundleDataState = E_AssetBundleDataState::UNLOAD;
  bool isDownloaded = false;
  bool isLoadedByDependencies = false;
  // The file could not be opened. The archive then stays UNLOAD, is not opened again and does
  // not open its dependencies until it is unloaded (Unload, as UnloadAll does), and requests
  // for its assets answer none at once: so a dependency cycle through it ends, and nothing
  // waits for it.
  bool openFailed = false;

  // Opening. The requester is empty for a direct load, else the name of the archive that
  // needs this one. Each archive of a dependency cycle is visited once per request.
  void LoadAssetBundle(bool bLoadWithDependencies, const std::string& strDependenciesAssetBundleName = {});
  void LoadAssetBundleAsync(bool bLoadWithDependencies, DelegateAssetBundleLoadComplete complete,
                            const std::string& strDependenciesAssetBundleName = {},
                            std::shared_ptr<DependencyAssetBundleLoadState> state = nullptr);

  // Taking assets.
  std::shared_ptr<Engine::Asset> GetAsset(const std::string& strAssetName, AssetKind kind, bool bAutoLoad,
                                          bool bLoadWithDependencies);
  template <class T>
  std::shared_ptr<T> GetAsset(const std::string& strAssetName, bool bAutoLoad, bool bLoadWithDependencies) {
    return std::dynamic_pointer_cast<T>(GetAsset(strAssetName, T::kKind, bAutoLoad, bLoadWithDependencies));
  }
  void GetAssetAsync(const std::string& strAssetName, AssetKind kind, bool bLoadWithDependencies,
                     DelegateAssetLoadComplete complete);

  // Records an asset as taken from this archive (until UnloadAsset).
  void MarkAssetInUse(const std::string& strAssetName);

  // Releasing and closing.
  bool UnloadAsset(const std::string& strAssetName);
  void UnloadAssetBundle();
  bool UnloadDependencyAssetBundle(const std::string& strDependenciesAssetBundleName);
  void Unload();

  // Reference rules.
  void IncreaseReference(const std::string& name);
  bool DecreaseReference(const std::string& name);
  void ReadyReferenceList();
  void CreateReferenceList();
  bool IsValidUnload() const;

  bool IsOpen() const { return assetbundle != nullptr; }
  const std::optional<std::vector<std::string>>& loadedReferences() const { return _listLoadedReference; }
  const std::vector<std::string>& usingAssets() const { return _listUsingAsset; }
  E_AssetBundleType type() const { return _eAssetBundleType; }
  const std::shared_ptr<DependencyAssetBundleLoadState>& dependencyLoadState() const {
    return _dependencyAssetBundleLoadState;
  }

 private:
  // Opens the file; false (openFailed set, state UNLOAD) when it cannot be opened.
  bool OpenFile();
  AssetBundleData* Dependency(const std::string& name) const;
  void LoadAssetBundleVisiting(bool bLoadWithDependencies, const std::string& requester,
                               std::vector<const AssetBundleData*>& visited);

  E_AssetBundleType _eAssetBundleType;
  AssetBundleLoaderBase* _assetBundleLoaderBase;
  std::optional<std::vector<std::string>> _listLoadedReference;  // created on first use
  std::vector<std::string> _listUsingAsset;
  std::shared_ptr<DependencyAssetBundleLoadState> _dependencyAssetBundleLoadState =
      std::make_shared<DependencyAssetBundleLoadState>();
};

}  // namespace WenloSoft
