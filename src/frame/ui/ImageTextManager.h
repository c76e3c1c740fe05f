// ImageTextManager: the per-language title pictures (the title description, the title logo and
// the "tap to start" text), a scene singleton kept across scenes. The pictures come from the
// resource archives' "TitlePictures" object (titleDescs, titleBI, titleTapToStarts: one sprite
// per language slot), read on first use.
// Contract: the slot is the current language's number when it is 1 to 4 (KOR, JP, ZH_HANS,
// ZH_HANT), else 0 (English and every other language); each getter answers its array's picture at
// that slot, or none (one error line) when the array has no such slot.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/WLSceneSingleton.h"

namespace Engine {
class SpriteAsset;
}

namespace WenloSoft {

class ImageTextManager : public WLSceneSingleton<ImageTextManager> {
 public:
  static constexpr const char* TITLE_PICTURES = "TitlePictures";
  using Pictures = std::vector<std::shared_ptr<const Engine::SpriteAsset>>;

  Pictures _titleDescs;
  Pictures _titleBI;
  Pictures _titleTapToStarts;

  std::shared_ptr<const Engine::SpriteAsset> GetTitleDesc();
  std::shared_ptr<const Engine::SpriteAsset> GetTitleBI();
  std::shared_ptr<const Engine::SpriteAsset> GetTitleTapToStart();
  int GetLanImageNum() const;

  void WenloAwake() override;

 private:
  // Reads the pictures from the archives when none are set.
  void EnsureLoaded();
  std::shared_ptr<const Engine::SpriteAsset> At(const Pictures& pictures, const char* what);
  bool _bLoaded = false;
};

}  // namespace WenloSoft
