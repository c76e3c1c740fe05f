/*
 * Supplies the title pictures for the current language. The first getter call loads all three
 * lists together, and each getter then picks by language slot. The slot is worked out on every
 * call, so a language change takes effect without reloading.
 */
#include "frame/ui/ImageTextManager.h"

#include <fmt/format.h>

#include "content/Assets.h"
#include "content/ResourceManager.h"
#include "frame/WLDebug.h"
#include "player/LocalizationProperties.h"

namespace WenloSoft {

namespace {
// Turns one member list of the asset into sprites, keeping list order because the position is the
// language slot. A missing list gives an empty result and one error line.
ImageTextManager::Pictures ReadPictures(AssetBundleLoaderBase& loader, const ObjectAsset& asset,
                                        const char* member) {
  ImageTextManager::Pictures pictures;
  auto list = asset.members.find(member);
  if (list == asset.members.end() || !list->is_array()) {
    WLDebug::LogError(
        fmt::format("ImageTextManager: {} has no list \"{}\"", ImageTextManager::TITLE_PICTURES, member));
    return pictures;
  }
  for (const auto& entry : *list) {
    std::shared_ptr<const Engine::SpriteAsset> sprite;
    auto name = entry.is_object() ? entry.find("sprite") : entry.end();
    if (entry.is_object() && name != entry.end() && name->is_string())
      sprite = loader.GetAssetFromAssetBundle<Sprite>(name->get<std::string>(), true, true);
    if (!sprite)
      WLDebug::LogError(fmt::format("ImageTextManager: a picture of \"{}\" cannot be loaded", member));
    // A picture that failed to load is still added as null. Skipping it would shift the later
    // ones: with entry 1 dropped, slot 2 would show the picture meant for slot 3.
    pictures.push_back(std::move(sprite));
  }
  return pictures;
}
}  // namespace

void ImageTextManager::WenloAwake() {
  Engine::GameObject::DontDestroyOnLoad(gameObject());
}

int ImageTextManager::GetLanImageNum() const {
  return LocalizationProperties::TitleImageSlot(LocalizationProperties::currentLanguage());
}

void ImageTextManager::EnsureLoaded() {
  if (_bLoaded) return;
  // Set before the attempt, so a failed load is not retried and its error is not repeated on every
  // getter call.
  _bLoaded = true;
  // Pictures already set in even one list stop the archive read for all three.
  if (!_titleDescs.empty() || !_titleBI.empty() || !_titleTapToStarts.empty()) return;
  ResourceManager* manager = ResourceManager::InstanceIfAny();
  AssetBundleLoaderBase* loader = manager ? manager->assetBundleLoaderResource.get() : nullptr;
  std::shared_ptr<ObjectAsset> asset =
      loader ? loader->GetAssetFromAssetBundle<ObjectAsset>(TITLE_PICTURES, true, true) : nullptr;
  if (!asset) {
    WLDebug::LogError(fmt::format("ImageTextManager: the resource archives have no \"{}\"", TITLE_PICTURES));
    return;
  }
  _titleDescs = ReadPictures(*loader, *asset, "titleDescs");
  _titleBI = ReadPictures(*loader, *asset, "titleBI");
  _titleTapToStarts = ReadPictures(*loader, *asset, "titleTapToStarts");
}

// Only a slot outside the list is logged here: with four pictures, slot 4 logs and answers null. A
// null entry inside the list is returned silently, as ReadPictures has already reported it.
std::shared_ptr<const Engine::SpriteAsset> ImageTextManager::At(const Pictures& pictures, const char* what) {
  const int slot = GetLanImageNum();
  if (slot >= 0 && slot < static_cast<int>(pictures.size())) return pictures[static_cast<size_t>(slot)];
  WLDebug::LogError(fmt::format("ImageTextManager: no {} picture for slot {}", what, slot));
  return nullptr;
}

std::shared_ptr<const Engine::SpriteAsset> ImageTextManager::GetTitleDesc() {
  EnsureLoaded();
  return At(_titleDescs, "title description");
}

std::shared_ptr<const Engine::SpriteAsset> ImageTextManager::GetTitleBI() {
  EnsureLoaded();
  return At(_titleBI, "title logo");
}

std::shared_ptr<const Engine::SpriteAsset> ImageTextManager::GetTitleTapToStart() {
  EnsureLoaded();
  return At(_titleTapToStarts, "tap-to-start");
}

}  // namespace WenloSoft
