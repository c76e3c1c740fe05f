// GalleryDetailView: the gallery's full-screen viewer (a DetailViewBase). It shows the cleared
// stage's colour picture (the coloured texture of the stage object "HideStage_{image_1}" of the
// stage's picture set), the story text in pages, and steps to the previous or next cleared stage.
//
// Elements: "imgImage" and "imgImageForCapture" (RawImages: the picture and its copy for the
// opening capture, the copy with a CanvasGroup), "textDesc" (the page's text), "btnNextDesc"
// (next page, wrapping to the first), "btnPrevImage" / "btnNextImage", "aniUnderbar" (the
// more-pages marker; its Animator, when it has one, plays "underbar_loop" / "underbar_hide"),
// "btnFoundMap" (the found-map toggle, with the sprites "toggle_on" / "toggle_off"),
// "foundMapRings" (over the picture, with the hidden ring template "ringTemplate"), and
// "swipeArea" (the full-screen layer behind the controls whose press and release go to the
// lobby's manager, which turns a swipe of 50 px or more into NextImage / PrevImage).
//
// Pages: the title (unless its id is -999) and then the text split at every line feed (empty
// pieces count). The stage buttons are not interactive while the viewer opens; when it has
// opened, previous is interactive while the menu's currentIndex > 0 and next while it is below
// totalIndex - 1. Previous/next re-open the viewer on the neighbouring stage with the same
// onHide; at either end they do nothing.
//
// The found-map: with the toggle on, a ring marks on the picture where every piece of the
// player's last clear of the stage was (player/StageFoundMap.h); when that clear was played
// on another picture of the stage's set, that picture is shown while the toggle is on. No
// stored clear, or a bad stored value: no rings (the toggle is hidden), logged by the store.
//
// A stage whose picture cannot be loaded closes the viewer again (logged), so the carousel
// scrolls again instead of waiting for a picture that never comes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menus/DetailViewBase.h"
#include "platform/ui/EventInterfaces.h"
#include "player/StageFoundMap.h"

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class RawImage;
class Text;
class TextureAsset;
}  // namespace Engine

namespace WenloSoft {

class MoreGallery;
struct StageDataBundle;

class GalleryDetailView : public DetailViewBase {
 public:
  static constexpr int NO_TITLE = -999;
  static constexpr float RING_SCALE = 1.35f;  // ring diameter over the piece's longer side

  Engine::RawImage* imgImage = nullptr;
  Engine::RawImage* imgImageForCapture = nullptr;
  Engine::Text* textDesc = nullptr;
  Engine::Button* btnNextDesc = nullptr;
  Engine::Button* btnPrevImage = nullptr;
  Engine::Button* btnNextImage = nullptr;
  Engine::GameObject* aniUnderbar = nullptr;
  Engine::Button* btnFoundMap = nullptr;
  Engine::GameObject* foundMapRings = nullptr;
  int totalIndex = 0;
  int currentIndex = 0;
  std::vector<std::string> descriptions;
  MoreGallery* moreGallery = nullptr;

  void WenloAwake() override;
  void SetData(int index_, std::function<void()> onHide_) override;
  void OnCompleteSafety() override;
  void SetActiveForCapture(bool isShow) override;
  void SetImage(int index_) override;

  void PrevImage();
  void NextImage();
  void OnClickNextDesc();
  void SetDescription(int page);

  // The story pages of a picture set's title and text ids, as the viewer shows them.
  static std::vector<std::string> BuildPages(int32_t titleId, int32_t textId);

  // The found-map toggle.
  void OnClickFoundMap();
  void SetFoundMap(bool isOn);
  bool isFoundMapOn() const { return _foundMapOn; }
  int shownRingCount() const;
  // The picture shown now (the stage's first, or the last clear's while the found-map is on).
  int32_t shownMap() const { return _shownMap; }

 private:
  void RequestPicture(int32_t map, bool forFoundMap);
  void OnPicture(int32_t map, bool forFoundMap, std::shared_ptr<const StageDataBundle> bundle);
  void ShowTexture(const std::shared_ptr<const Engine::TextureAsset>& texture);
  void RefreshFoundMap();
  void PlaceRings(const StageFoundMapEntry& entry);
  void ClearRings();

  Engine::Animator* _underbarAnimator = nullptr;
  Engine::CanvasGroup* _captureGroup = nullptr;
  Engine::GameObject* _ringTemplate = nullptr;
  std::vector<Engine::GameObject*> _rings;
  std::shared_ptr<const StageDataBundle> _bundle;       // the stage's first picture
  std::shared_ptr<const StageDataBundle> _foundBundle;  // the last clear's picture, when another
  std::optional<StageFoundMapEntry> _foundEntry;
  int32_t _stageMap = 0;
  int32_t _shownMap = 0;
  int _request = 0;  // answers of older requests are dropped
  bool _foundMapOn = false;
};

// The viewer's swipe layer: hands the press and the release to the lobby's manager, as the
// lobby's background does.
class LobbySwipeArea : public Engine::Component,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler {
 public:
  void OnPointerDown(Engine::PointerEventData& event) override;
  void OnPointerUp(Engine::PointerEventData& event) override;
};

}  // namespace WenloSoft
