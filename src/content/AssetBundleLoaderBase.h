// AssetBundleLoaderBase: the loader of one archive family. It holds the archive table (archive
// name -> AssetBundleData, in the platform manifest's order) and the asset index (asset name ->
// archive name), reads the table from the family's platform manifest archive, and loads assets
// by name, synchronously (GetAssetFromAssetBundle<T>) or over frames
// (GetAssetFromAssetBundleAsync<T>), with the reference bookkeeping of AssetBundleData.
// The two families (AssetBundleLoaders.h) fill the set-up and build their own index.
// Owned by ResourceManager; main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/AssetBundleData.h"
#include "content/AssetBundleTypes.h"
#include "platform/core/Routine.h"

namespace WenloSoft {

class AssetBundleLoaderBase {
 public:
  virtual ~AssetBundleLoaderBase() = default;

  virtual void InitAssetBunleLoader() = 0;
  // Reads the archive table from the platform manifest archive, then calls OnComplete_ (not
  // called when the manifest archive cannot be read).
  virtual void CheckVersionAssetBundle(std::function<void()> OnComplete_);
  virtual void RetryCheckVersion() = 0;
  // Fetches queued archives (none: every archive is present), builds the asset index, sets
  // isLoadComplete and calls OnComplete_.
  virtual void DownloadAssetBundle(std::function<void()> OnComplete_) = 0;
  virtual void RetryDownLoadAssetBundle() = 0;

  // Synchronous loads: by asset name (through the index), or by archive and asset name.
  template <class T>
  std::shared_ptr<T> GetAssetFromAssetBundle(const std::string& strAssetName_, bool bAutoLoad_,
                                             bool bLoadWithDependencies_) {
    return std::dynamic_pointer_cast<T>(GetAsset(strAssetName_, T::kKind, bAutoLoad_, bLoadWithDependencies_));
  }
  template <class T>
  std::shared_ptr<T> GetAssetFromAssetBundle(const std::string& strAssetBundleName_, const std::string& strAssetName_,
                                             bool bAutoLoad_, bool bLoadWithDependencies_) {
    return std::dynamic_pointer_cast<T>(
        GetAssetIn(strAssetBundleName_, strAssetName_, T::kKind, bAutoLoad_, bLoadWithDependencies_));
  }
  // An archive name given where a flag belongs would convert to true silently.
  template <class T>
  void GetAssetFromAssetBundle(const std::string&, const char*, bool) = delete;

  // Loads over frames. The completion action gets the asset (by asset name: only when it
  // exists; by archive: none when the archive is not in the table).
  template <class T>
  void GetAssetFromAssetBundleAsync(const std::string& strAssetName_, bool bLoadWithDependencies_,
                                    std::function<void(std::shared_ptr<T>)> delegateAssetLoadComplete_,
                                    std::function<void()> delegateAssetBundleLoadFail_ = {}) {
    GetAssetAsync(strAssetName_, T::kKind, bLoadWithDependencies_, Cast<T>(std::move(delegateAssetLoadComplete_)),
                  std::move(delegateAssetBundleLoadFail_));
  }
  template <class T>
  void GetAssetFromAssetBundleAsync(const std::string& strAssetBundleName_, const std::string& strAssetName_,
                                    bool bLoadWithDependencies_,
                                    std::function<void(std::shared_ptr<T>)> delegateAssetLoadComplete_) {
    GetAssetAsyncIn(strAssetBundleName_, strAssetName_, T::kKind, bLoadWithDependencies_,
                    Cast<T>(std::move(delegateAssetLoadComplete_)));
  }

  // The same without a type, for resolvers that learn the kind at run time.
  std::shared_ptr<Engine::Asset> GetAsset(const std::string& strAssetName, AssetKind kind, bool bAutoLoad,
                                          bool bLoadWithDependencies);
  std::shared_ptr<Engine::Asset> GetAssetIn(const std::string& strAssetBundleName, const std::string& strAssetName,
                                            AssetKind kind, bool bAutoLoad, bool bLoadWithDependencies);
  void GetAssetAsync(const std::string& strAssetName, AssetKind kind, bool bLoadWithDependencies,
                     AssetBundleData::DelegateAssetLoadComplete complete, std::function<void()> fail);
  void GetAssetAsyncIn(const std::string& strAssetBundleName, const std::string& strAssetName, AssetKind kind,
                       bool bLoadWithDependencies, AssetBundleData::DelegateAssetLoadComplete complete);

  AssetBundleData* GetAssetBundleData(const std::string& strAssetBundleName_) const;
  // The archive that holds the asset, or none.
  const std::string* FindAssetBundleName(const std::string& strAssetName) const;
  bool UnloadAsset(const std::string& strAssetName_);
  void UnloadAllAssetBundle(bool bUnloadWithAuto);

  bool isLoadComplete() const { return _bLoadComplete; }
  bool isInit() const { return _bInit; }
  const std::string& GetLocalPath() const { return _strLocalPath; }
  const std::string& bundleURL() const { return _strBundleURL; }
  const std::string& editorLocalPath() const { return _strEditorLocalPath; }
  E_AssetBundleType type() const { return _eAssetBundleType; }
  // Archive names in table order, and the index size.
  std::vector<std::string> AssetBundleNames() const;
  size_t AssetNameCount() const { return _dicAssetBundleName.size(); }
  size_t DownloadQueueCount() const { return _listDownloadAssetBundleData.size(); }

  // Index helpers (public for the fuzz targets and tools): adds asset -> archive, keeping the
  // first entry of a name given twice (with an error line).
  void AddAssetName(const std::string& assetName, const std::string& assetBundleName);
  void ClearAssetNames() { _dicAssetBundleName.clear(); }

 protected:
  template <class T>
  static AssetBundleData::DelegateAssetLoadComplete Cast(std::function<void(std::shared_ptr<T>)> complete) {
    if (!complete) return {};
    return [complete = std::move(complete)](std::shared_ptr<Engine::Asset> asset) {
      complete(std::dynamic_pointer_cast<T>(asset));
    };
  }
  // Fills the fields common to both families (the set-up of each family).
  void InitCommon(E_AssetBundleType type, const std::string& localPath, const char* editorLocalPath);
  Engine::Routine CheckVersionRoutine(std::function<void()> OnComplete_);

  bool _bInit = false;
  std::string _strBundleURL;
  std::string _strPlatform;
  std::string _strLocalPath;
  std::string _strEditorLocalPath;
  E_AssetBundleType _eAssetBundleType = E_AssetBundleType::JSON_DATA;
  std::vector<std::shared_ptr<AssetBundleData>> _listAssetBundleData;  // table order
  std::unordered_map<std::string, std::shared_ptr<AssetBundleData>> _dicAssetBundleData;
  std::vector<std::shared_ptr<AssetBundleData>> _listDownloadAssetBundleData;
  std::unordered_map<std::string, std::string> _dicAssetBundleName;
  bool _bLoadComplete = false;
  // Ends the loader's routines when the loader goes away.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace WenloSoft
