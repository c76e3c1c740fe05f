/*
 * Shows the picture earned by finishing an episode and reports that progress. Show goes on to
 * ShowWithPictures at once when the shared picture set is filled, and otherwise after
 * LoadWallpaperImages has answered. A failed load answers too, so the popup still appears, only
 * without its picture. The set is static, so a later instance finds it filled and skips the load.
 */
#include "frame/popups/PopupDone.h"

#include <fmt/format.h>

#include "content/Assets.h"
#include "content/ResourceManager.h"
#include "frame/WLDebug.h"
#include "frame/SceneElements.h"
#include "frame/popups/PopupTexts.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/MyInfo.h"
#include "player/ProgressReporter.h"

namespace WenloSoft {

void PopupDone::WenloAwake() {
  AbstractPopup::WenloAwake();
  _imgThumb = FindComponent<Engine::Image>(*gameObject(), "_imgThumb");
  _btnGet = FindComponent<Engine::Button>(*gameObject(), "_btnGet");
  if (Engine::GameObject* root = FindElement(*gameObject(), "AnimationRoot")) {
    _btnClose = FindComponent<Engine::Button>(*root, "X_btn");
    if (auto* base = FindComponent<Engine::Image>(*root, "base")) base->SetEnabled(true);
  }
  if (_btnClose) _btnClose->gameObject()->SetActive(false);
  if (_btnGet) {
    // Its label "Text" carries string 18002 next to its picture "Image".
    _btnGet->onClick.RemoveAllListeners();
    _btnGet->onClick.AddListener([this] { GetWallpaper(); });
  }
}

void PopupDone::Show() {
  Engine::App().GetInput().SetMultiTouchEnabled(false);
  // Stays hidden until a picture is set, so a failed load or an index outside the set shows no
  // picture at all.
  if (_imgThumb) _imgThumb->gameObject()->SetActive(false);
  if (!lobbyWallpaperImages.empty()) {
    ShowWithPictures();
    return;
  }
  // The load may answer in a later frame. The Ref reads as none if this popup was destroyed
  // meanwhile, and the show is then dropped.
  Engine::Ref<PopupDone> self = this;
  LoadWallpaperImages([self] {
    if (self) self->ShowWithPictures();
  });
}

void PopupDone::ShowWithPictures() {
  const int32_t highestEpisode = MyInfo::Instance().account().highestEpisode();
  // With highestEpisode 5, episode 4 was just finished: its picture is index 3 and the report
  // below is TUFFLE_Ep4. With highestEpisode 1 the index is -1, which the range check turns into a
  // log line.
  const int index = highestEpisode - 2;
  if (_imgThumb) {
    if (index >= 0 && index < static_cast<int>(lobbyWallpaperImages.size())) {
      _imgThumb->SetSprite(lobbyWallpaperImages[static_cast<size_t>(index)]);
      _imgThumb->gameObject()->SetActive(true);
    } else {
      WLDebug::LogError(fmt::format("PopupDone: no wallpaper picture {} (the set has {})", index,
                                    lobbyWallpaperImages.size()));
    }
  }
  ReportPlayerProgress(fmt::format("TUFFLE_Ep{}", highestEpisode - 1), {}, {});
  // The base show starts here and not in Show, so the picture is in place before the popup
  // appears.
  AbstractPopup::Show();
  PopupTexts::PlayEffect("tf_get_wallpaper");
}

void PopupDone::GetWallpaper() {
  PopupTexts::PlayEffect("menu_select");
  Hide();
}

void PopupDone::LoadWallpaperImages(std::function<void()> onLoaded) {
  ResourceManager* manager = ResourceManager::InstanceIfAny();
  AssetBundleLoaderResource* loader = manager ? manager->assetBundleLoaderResource.get() : nullptr;
  if (!loader) {
    onLoaded();
    return;
  }
  // Both loader callbacks share this function. The first answer empties it, so a second one
  // returns before it could add the pictures again.
  auto once = std::make_shared<std::function<void()>>(std::move(onLoaded));
  auto arrived = [once](std::shared_ptr<ObjectAsset> set) {
    if (!*once) return;
    ResourceManager* rm = ResourceManager::InstanceIfAny();
    if (set && rm && rm->assetBundleLoaderResource) {
      const Engine::Json::Value* sprites =
          set->members.contains("sprites") ? &set->members["sprites"] : nullptr;
      if (sprites && sprites->is_array()) {
        for (const auto& item : *sprites) {
          std::string name = item.is_object() && item.contains("sprite") && item["sprite"].is_string()
                                 ? item["sprite"].get<std::string>()
                                 : std::string();
          auto sprite = name.empty() ? nullptr
                                     : rm->assetBundleLoaderResource->GetAssetFromAssetBundle<Sprite>(
                                           name, true, false);
          // An entry without a name adds a null picture instead of being skipped, which keeps the
          // later pictures at their episode's index.
          lobbyWallpaperImages.push_back(sprite);
        }
      }
    } else {
      WLDebug::LogError(std::string("PopupDone: the picture set ") + WALLPAPER_IMAGES + " cannot be loaded");
    }
    std::exchange(*once, {})();
  };
  loader->GetAssetFromAssetBundleAsync<ObjectAsset>(WALLPAPER_IMAGES, false, arrived,
                                                    [arrived] { arrived(nullptr); });
}

}  // namespace WenloSoft
