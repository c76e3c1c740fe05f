// PieceItem: one tappable piece on the picture. Pooled by IngameManager: a free piece is named
// "Off" and parked under the piece holder; a placed one is a child of the picture image named
// after its sprite (H_007_e_3), its pivot at its top-left corner at local position (x, -y), so it
// covers its rectangle. Its touch target (the child "btn": `img_btn` with `btn_obj`) is centred
// on the piece and at least 60 x 60 (`min_size`), so small pieces stay easy to hit.
// Each piece keeps one mark (`_checkItem`) from the mark pool for its found mark and hint pulse.
// Elements: the piece's own Image (`pieceImage`) and BoxCollider2D (`coll2D`); children "btn",
// "rotationIMG" (hidden; where the marks appear), "click" with "light" (a hidden highlight).
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stage/MapDataFile.h"

namespace Engine {
class Button;
class GameObject;
class Image;
}  // namespace Engine

namespace WenloSoft {

class BoxCollider2D;
class CheckItem;

class PieceItem : public Engine::Component {
 public:
  int32_t min_size = 60;
  template <class V>
  void VisitFields(V& v) {
    v("min_size", min_size);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Component)

  Engine::Button* btn_obj = nullptr;
  Engine::Image* img_btn = nullptr;
  Engine::Image* pieceImage = nullptr;
  BoxCollider2D* coll2D = nullptr;
  CheckItem* _checkItem = nullptr;
  Engine::GameObject* clickObj = nullptr;
  Engine::GameObject* click_light = nullptr;
  std::string clickImageName;
  Engine::GameObject* rotationIMG = nullptr;
  bool IsPairAni = false;

  // Once per element, when IngameManager makes it: binds the elements, wires the button and
  // takes this piece's mark from the mark pool.
  void InitUI();
  // Places the piece under `parent` at its rectangle with the sprite.
  void SetPieceData(Engine::GameObject* parent, const SpritePtr& sprite, float x, float y, float w, float h,
                    bool isShow);
  // The tap (bound to the button).
  void OnClickPieceItem();
  // Releases the piece to the pool; unless isPositionReset, its found mark shows where it was.
  void InitData(bool isPositionReset);
  // Starts the hint pulse at rotationIMG.
  void UseHintItem();
  // Hides the pulse's image (its timer runs on and still ends the hint).
  void HideHintAni();
  Engine::Vector3 GetRotationImgPos() const;
  // The touch target's element (automation: the K-th piece's centre).
  Engine::GameObject* touchTarget() const;

 private:
  bool _initialised = false;
};

}  // namespace WenloSoft
