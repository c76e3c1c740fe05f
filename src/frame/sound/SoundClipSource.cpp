/*
 * Routes each clip request to the installed source, or to the resource archives when that function
 * is empty. A caller gets its clip, or null on failure, through the callback it passed.
 */
#include "frame/sound/SoundClipSource.h"

#include "content/Assets.h"
#include "content/ResourceManager.h"
#include "frame/WLDebug.h"

namespace WenloSoft {

namespace {

SoundClipSource& Installed() {
  static SoundClipSource source;
  return source;
}

void FromResourceArchives(const std::string& assetName, SoundClipCallback onLoaded) {
  ResourceManager* manager = ResourceManager::InstanceIfAny();
  AssetBundleLoaderBase* loader = manager ? manager->assetBundleLoaderResource.get() : nullptr;
  if (!loader) {
    // With no loader the null answer comes inside the request itself, so a caller must have its
    // state ready before asking.
    WLDebug::LogError("Sound: no resource archives to load the clip \"" + assetName + "\" from");
    if (onLoaded) onLoaded(nullptr);
    return;
  }
  // The success and failure handlers both need the one callback, so they share it; whichever runs
  // empties it, which frees its captures and makes a second answer do nothing.
  auto shared = std::make_shared<SoundClipCallback>(std::move(onLoaded));
  loader->GetAssetFromAssetBundleAsync<AudioClipAsset>(
      assetName, true,
      [shared](std::shared_ptr<AudioClipAsset> asset) {
        if (*shared) (*shared)(asset ? asset->clip : nullptr);
        *shared = {};
      },
      [shared] {
        if (*shared) (*shared)(nullptr);
        *shared = {};
      });
}

}  // namespace

SoundClipSource SetSoundClipSource(SoundClipSource source) {
  SoundClipSource previous = std::move(Installed());
  Installed() = std::move(source);
  return previous;
}

void RequestSoundClip(const std::string& assetName, SoundClipCallback onLoaded) {
  if (Installed())
    Installed()(assetName, std::move(onLoaded));
  else
    FromResourceArchives(assetName, std::move(onLoaded));
}

}  // namespace WenloSoft
