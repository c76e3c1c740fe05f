/*
 * Turns an object asset into a StageDataBundle in two steps: an asynchronous request delivers the
 * object, then Resolve takes its texture, sprite sheet and level texts directly from the loader.
 * Once a loader is found, each outcome goes through one shared answer, so the first outcome wins.
 * A wrong type or a missing sheet gives none, while a missing texture or text only leaves that
 * member unset in the bundle.
 */
#include "stage/StageObjectLoader.h"

#include <fmt/format.h>

#include "content/Assets.h"
#include "content/ResourceManager.h"
#include "stage/StageLog.h"

namespace WenloSoft {

namespace {

std::shared_ptr<const StageDataBundle> Resolve(AssetBundleLoaderBase& loader, const ObjectAsset& object) {
  const std::string& name = object.name;
  if (object.type != "StageDataBundle") {
    StageLog::Error(fmt::format("Stage object {}: its type is \"{}\", not StageDataBundle", name, object.type));
    return nullptr;
  }
  auto bundle = std::make_shared<StageDataBundle>();
  const Engine::AssetRef color = object.Reference("textureColor");
  if (!color.empty()) bundle->textureColor = loader.GetAssetFromAssetBundle<Texture>(color.name, true, true);
  if (!bundle->textureColor)
    StageLog::Error(fmt::format("Stage object {}: the coloured texture \"{}\" cannot be loaded", name, color.name));

  const Engine::AssetRef sheetRef = object.Reference("spriteList");
  auto sheet = sheetRef.empty() ? nullptr : loader.GetAssetFromAssetBundle<SpriteSheet>(sheetRef.name, true, true);
  if (!sheet) {
    StageLog::Error(fmt::format("Stage object {}: the sprite sheet \"{}\" cannot be loaded", name, sheetRef.name));
    return nullptr;
  }
  bundle->spriteList.assign(sheet->sprites.begin(), sheet->sprites.end());

  // Pairs each reference name with the bundle string it fills, so one loop handles the three
  // levels and a failed one leaves just its own string empty.
  const struct {
    const char* member;
    std::string* text;
  } texts[] = {{"easyJson", &bundle->easyJson}, {"hardJson", &bundle->hardJson}, {"veryHardJson", &bundle->veryHardJson}};
  for (const auto& entry : texts) {
    const Engine::AssetRef ref = object.Reference(entry.member);
    auto text = ref.empty() ? nullptr : loader.GetAssetFromAssetBundle<TextAsset>(ref.name, true, true);
    if (text)
      *entry.text = text->text;
    else  // the level has no pieces then; the others still play
      StageLog::Error(fmt::format("Stage object {}: the rectangle text {} (\"{}\") cannot be loaded", name,
                                  entry.member, ref.name));
  }
  return bundle;
}

}  // namespace

void LoadStageObjectFromArchives(const std::string& assetName, StageObjectCallback onLoaded) {
  ResourceManager* manager = ResourceManager::InstanceIfAny();
  AssetBundleLoaderBase* loader = manager ? manager->assetBundleLoaderResource.get() : nullptr;
  if (!loader) {
    StageLog::Error(fmt::format("Stage object {}: the resource archives are not open", assetName));
    if (onLoaded) onLoaded(nullptr);
    return;
  }
  // Both answers may come; the callback is called once.
  auto callback = std::make_shared<StageObjectCallback>(std::move(onLoaded));
  // The lambda is copied into both handlers, but the copies share one callback through the
  // pointer. It is emptied before it runs, so a second answer, even one made from inside the
  // callback, finds nothing to call.
  auto answer = [callback](std::shared_ptr<const StageDataBundle> bundle) {
    auto action = std::exchange(*callback, {});
    if (action) action(std::move(bundle));
  };
  loader->GetAssetFromAssetBundleAsync<ObjectAsset>(
      assetName, true,
      [answer, assetName](std::shared_ptr<ObjectAsset> object) {
        // The answer may come on a later frame, when the manager or its loader may be gone, so
        // both are looked up again instead of keeping the earlier pointer.
        ResourceManager* rm = ResourceManager::InstanceIfAny();
        if (!object || !rm || !rm->assetBundleLoaderResource) {
          answer(nullptr);
          return;
        }
        answer(Resolve(*rm->assetBundleLoaderResource, *object));
      },
      [answer, assetName] {
        StageLog::Error(fmt::format("Stage object {}: its archive cannot be loaded", assetName));
        answer(nullptr);
      });
  // An asset name that is in no archive answers neither: the index is asked first.
  if (!loader->FindAssetBundleName(assetName)) {
    StageLog::Error(fmt::format("Stage object {}: no archive holds it", assetName));
    answer(nullptr);
  }
}

}  // namespace WenloSoft
