// ColorManager: the colour reveal of the stage picture. Every find places a splash — a shape
// drawn at random (never the same twice in a row), turned at random — at the centre of the found
// piece; the splash shows the picture's coloured texture through its shape, aligned exactly with
// the plain picture under it, and grows its reveal ("_Amount" 0 -> 0.7) over a time that follows
// its size. The size comes from the room around the piece: the distance to the nearest other
// piece's touch target (plus heart_boundary), so a splash does not give a neighbour away. At the
// clear, ShowAllImage grows every splash until the whole picture is coloured.
// The coloured texture is placed by texture scale and offset of the material's "_ColorTex",
// recomputed every frame (LateUpdate) from the picture's rectangle on screen, so pan and zoom
// keep it aligned.
// Drawing cost at the clear: the splashes grow far past the picture, so each is clipped to the
// picture's rectangle (the element clips its children), and once the grown splashes together
// cover the whole picture (the disc each shape surely colours, measured from its pixels; see
// DiscsCoverRect) the coloured picture is drawn once, as a plain texture, instead of them. The
// splashes keep growing underneath, undrawn.
// Elements: the manager's own element is `parent` (splashes are made under it; it has the
// picture's rectangle, sits over the picture and moves with it) and `scale_control`; its child
// "masks" holds the splash templates (inactive), each an Image with a UIMaskTween; the child
// "colour_picture" (made here) is the coloured picture shown once the splashes cover it.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stage/MapDataFile.h"
#include "stage/MathHelper.h"

namespace Engine {
class GameObject;
class Material;
}  // namespace Engine

namespace WenloSoft {

class PieceItem;
class UIMaskTween;

class ColorManager : public Engine::Component {
 public:
  static int HASH_COLOR_TEX();
  static constexpr float height = 640;
  static constexpr float mask_size = 150;

  float heart_boundary = 0;
  float fill_max_size = 200;
  float fill_range_min = 80;
  float fill_range_max = 100;
  float fill_speed = 1;
  float fill_random = 100;
  template <class V>
  void VisitFields(V& v) {
    v("heart_boundary", heart_boundary);
    v("fill_max_size", fill_max_size);
    v("fill_range_min", fill_range_min);
    v("fill_range_max", fill_range_max);
    v("fill_speed", fill_speed);
    v("fill_random", fill_random);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Component)

  std::vector<int> _randomNumbers;
  Engine::GameObject* parent = nullptr;
  Engine::GameObject* scale_control = nullptr;
  std::vector<Engine::GameObject*> masks;
  std::shared_ptr<Engine::Material> maskMaterial;
  Engine::Ref<Engine::GameObject> current;
  Engine::GameObject* selected_mask = nullptr;
  std::vector<Engine::Ref<Engine::GameObject>> batched_masks;
  const std::vector<PieceItem*>* hearts = nullptr;
  Engine::Vector2 camera_offset;
  Engine::Vector2 camera_scale{1, 1};
  int heart_count = 0;
  MapDataFilePtr _mapDataFile;

  void Initislize(MapDataFilePtr mapDataFile, Engine::GameObject* cur, int heartCount,
                  const std::vector<PieceItem*>* listButtons);
  // A splash at the found piece (called before the piece is released). Answers the splash.
  Engine::GameObject* OnSelectHeart(PieceItem& btn);
  void ShowAllImage();
  // The splash size of a find at (x, y) in the picture's local space, for the piece `current`.
  float GetMaskSize(const PieceItem* currentPiece, float x, float y);
  void CalcMaskTextureMatrix(const Engine::GameObject& object, Engine::Material& material);
  void OnValueChangeScrollRect(const Engine::GameObject& rect);
  float GetScreenAspect() const;
  // Reveal duration of a splash of size b.
  float RevealDuration(float b) const;
  // The coloured picture's renderer texture (uploaded on first use), or 0.
  Engine::TextureId ColorTexture() const;

  // The clear has started (ShowAllImage), and the splashes cover the picture so the coloured
  // picture is drawn in their place.
  bool isFinishing() const { return _finishing; }
  bool isPictureCovered() const { return _covered; }
  Engine::GameObject* colourPicture() const { return _colourPicture; }
  // The disc, in the splash element's units, that a fully revealed splash of shape `shape`
  // surely colours; 0 when the shape's pixels cannot be read (it then never counts as covering).
  float CoverRadius(int shape);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  bool PictureCovered();
  void ShowColouredPicture();

  std::vector<int> _batchedShapes;  // the shape of each splash of batched_masks
  std::vector<float> _coverRadius;  // per shape; below 0 until measured
  Engine::GameObject* _colourPicture = nullptr;
  bool _finishing = false;
  bool _covered = false;
};

}  // namespace WenloSoft
