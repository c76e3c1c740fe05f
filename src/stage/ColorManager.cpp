#include "stage/ColorManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/render/Material.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiAssets.h"
#include "stage/PieceItem.h"
#include "stage/StageElements.h"
#include "stage/UIMaskTween.h"

namespace WenloSoft {

int ColorManager::HASH_COLOR_TEX() {
  static const int id = Engine::Material::PropertyId("_ColorTex");
  return id;
}

void ColorManager::Awake() {
  parent = gameObject();
  scale_control = gameObject();
  masks.clear();
  if (auto* holder = FindElement(*gameObject(), "masks"))
    for (const auto& child : holder->children()) masks.push_back(child.get());
  maskMaterial = std::make_shared<Engine::Material>(Engine::kRevealMaskShader);
  maskMaterial->SetFloat("_FullAmount", UIMaskTween::FULL_AMOUNT);
  maskMaterial->SetFloat(UIMaskTween::HASH_AMOUNT(), 0);
  _coverRadius.assign(masks.size(), -1.0f);
  // Splashes grow to many times the picture: nothing of them is drawn outside it.
  if (!gameObject()->GetComponent<Engine::RectMask2D>()) gameObject()->AddComponent<Engine::RectMask2D>();
  // The coloured picture, shown in place of the splashes once they cover the picture; first
  // child, so marks and anything else over the splashes stay over it.
  _colourPicture = Engine::GameObject::Create("colour_picture", gameObject());
  auto& rect = _colourPicture->rectTransform();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  _colourPicture->AddComponent<Engine::RawImage>()->raycastTarget = false;
  _colourPicture->SetAsFirstSibling();
  _colourPicture->SetActive(false);
}

void ColorManager::Initislize(MapDataFilePtr mapDataFile, Engine::GameObject* cur, int heartCount,
                              const std::vector<PieceItem*>* listButtons) {
  _randomNumbers.clear();
  for (int i = 0; i < static_cast<int>(masks.size()); ++i) _randomNumbers.push_back(i);
  hearts = listButtons;
  current = cur;
  _mapDataFile = std::move(mapDataFile);
  heart_count = heartCount;
  for (auto& splash : batched_masks)
    if (splash) Engine::GameObject::Destroy(splash.get());
  batched_masks.clear();
  _batchedShapes.clear();
  _finishing = _covered = false;
  if (_colourPicture) _colourPicture->SetActive(false);
  if (current && maskMaterial) CalcMaskTextureMatrix(*current, *maskMaterial);
}

float ColorManager::RevealDuration(float b) const {
  const float t = std::clamp(1 - fill_speed / 100, 0.0f, 1.0f);
  return b * (0.1f + 4.9f * t);
}

Engine::GameObject* ColorManager::OnSelectHeart(PieceItem& btn) {
  if (masks.empty() || !parent) return nullptr;
  // 1. A shape, never the last one used: the last position cannot be drawn, and the drawn
  //    shape moves to the last position.
  auto& random = Engine::App().GetRandom();
  const int last = static_cast<int>(_randomNumbers.size()) - 1;
  const int at = last <= 0 ? 0 : random.Range(0, last);
  const int shape = _randomNumbers[at];
  _randomNumbers.erase(_randomNumbers.begin() + at);
  _randomNumbers.push_back(shape);
  selected_mask = masks[shape];

  // 2-3. The piece's top-left corner in the splash holder's space, and the splash size.
  Engine::GameObject* piece = btn.gameObject();
  const Engine::Vector2 p = parent->rectTransform().InverseTransformPoint(piece->rectTransform().position().XY());
  const Engine::Vector3 local = piece->rectTransform().localPosition();
  const float b = GetMaskSize(&btn, local.x, local.y) * scale_control->rectTransform().localScale().x;

  // 4. The splash at the piece's centre, scaled and turned.
  const Engine::Vector2 size = piece->rectTransform().size();
  Engine::GameObject* splash = Engine::GameObject::Instantiate(*selected_mask, parent);
  splash->SetName("splash");
  splash->rectTransform().SetLocalPosition({p.x + size.x / 2, p.y - size.y / 2, 0});
  splash->rectTransform().SetLocalScale({b, b, 1});
  splash->rectTransform().SetLocalRotation(random.Range(0.0f, fill_random / 100 * 360));
  auto* tween = splash->GetComponent<UIMaskTween>();
  auto* image = splash->GetComponent<Engine::Image>();
  // 6. Its own material with the coloured texture (the tween copies it when it starts).
  if (image) {
    auto material = std::make_shared<Engine::Material>(*maskMaterial);
    material->SetTexture(HASH_COLOR_TEX(), ColorTexture());
    image->SetMaterial(std::move(material));
    image->raycastTarget = false;
  }
  // 5. The reveal time follows the size.
  if (tween) {
    tween->duration = RevealDuration(b);
    tween->TakeOwnMaterial();
  }
  splash->SetActive(true);
  if (image && image->material()) CalcMaskTextureMatrix(*current, *image->material());
  batched_masks.emplace_back(splash);
  _batchedShapes.push_back(shape);
  return splash;
}

float ColorManager::GetMaskSize(const PieceItem* currentPiece, float x, float y) {
  // Distances are measured between centres: the touch targets are centred on their pieces.
  std::vector<MaskNeighbour> others;
  Engine::Vector2 at{x, y};
  if (currentPiece) {
    const Engine::Vector2 size = currentPiece->gameObject()->rectTransform().size();
    at = at + Engine::Vector2(size.x / 2, -size.y / 2);
  }
  if (hearts) {
    for (const PieceItem* other : *hearts) {
      if (!other || other == currentPiece || !other->gameObject()->activeInHierarchy()) continue;
      const auto& rect = other->gameObject()->rectTransform();
      const Engine::Vector3 pos = rect.localPosition();
      const Engine::Vector2 size = rect.size();
      Engine::GameObject* target = other->touchTarget();
      const Engine::Vector2 touch = target ? target->rectTransform().size() : size;
      others.push_back({{pos.x + size.x / 2, pos.y - size.y / 2}, touch});
    }
  }
  const float r = Engine::App().GetRandom().Range(fill_range_min, fill_range_max) / 100;
  return MaskSizeFor(at, others, r, {mask_size, heart_boundary, fill_max_size});
}

void ColorManager::CalcMaskTextureMatrix(const Engine::GameObject& object, Engine::Material& material) {
  // The picture's rectangle on screen, from its corners (pan, zoom and every scale above it).
  const auto& rect = object.rectTransform();
  const Engine::Rect local = rect.rect();
  const Engine::Vector2 a = Engine::Canvas::LocalToScreen(rect, local.min());
  const Engine::Vector2 b = Engine::Canvas::LocalToScreen(rect, local.max());
  const float width = static_cast<float>(Engine::App().screenWidth());
  const float heightPx = static_cast<float>(Engine::App().screenHeight());
  const Engine::Vector2 picture{std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  // Screen y runs down; the texture coordinate runs up.
  const Engine::Vector2 centre{(a.x + b.x) / 2 - width / 2, heightPx / 2 - (a.y + b.y) / 2};
  const TextureMatrix m = MaskTextureMatrix({width, heightPx}, picture, centre);
  material.SetTextureScale(HASH_COLOR_TEX(), m.scale.x, m.scale.y);
  material.SetTextureOffset(HASH_COLOR_TEX(), m.offset.x, m.offset.y);
}

void ColorManager::OnValueChangeScrollRect(const Engine::GameObject& rect) {
  const auto& t = rect.rectTransform();
  const Engine::Vector3 position = t.localPosition();
  const Engine::Vector3 scale = t.localScale();
  const Engine::Vector2 size = t.size();
  const Engine::Vector2 pivot = t.pivot();
  camera_offset = {position.x - scale.x * (size.x * (pivot.x - 0.5f)), position.y - scale.x * (size.y * (pivot.y - 0.5f))};
  camera_scale = {scale.x, scale.y};
  if (!current) return;
  if (maskMaterial) CalcMaskTextureMatrix(*current, *maskMaterial);
  for (auto& splash : batched_masks) {
    if (!splash) continue;
    auto* image = splash->GetComponent<Engine::Image>();
    if (!image || !image->material()) continue;
    CalcMaskTextureMatrix(*current, *image->material());
    // The coloured picture reaches the renderer on first use; a splash made before that gets
    // it as soon as it is there.
    if (!image->material()->GetTexture(HASH_COLOR_TEX())) image->material()->SetTexture(HASH_COLOR_TEX(), ColorTexture());
  }
}

Engine::TextureId ColorManager::ColorTexture() const {
  return _mapDataFile && _mapDataFile->textureColor ? _mapDataFile->textureColor->DrawTexture() : 0;
}

float ColorManager::GetScreenAspect() const {
  const int h = Engine::App().screenHeight();
  return h > 0 ? static_cast<float>(Engine::App().screenWidth()) / static_cast<float>(h) : 0.0f;
}

void ColorManager::ShowAllImage() {
  _finishing = true;
  for (auto& splash : batched_masks)
    if (splash)
      if (auto* tween = splash->GetComponent<UIMaskTween>()) tween->Finish();
}

void ColorManager::LateUpdate() {
  if (parent) OnValueChangeScrollRect(*parent);
  if (_finishing && !_covered && PictureCovered()) ShowColouredPicture();
}

float ColorManager::CoverRadius(int shape) {
  if (shape < 0 || shape >= static_cast<int>(masks.size())) return 0;
  if (_coverRadius.size() != masks.size()) _coverRadius.assign(masks.size(), -1.0f);
  float& radius = _coverRadius[static_cast<size_t>(shape)];
  if (radius >= 0) return radius;
  radius = 0;
  const auto* image = masks[static_cast<size_t>(shape)]->GetComponent<Engine::Image>();
  const auto sprite = image ? image->GetSprite() : nullptr;
  const Engine::TextureAsset* texture = sprite ? sprite->SourceTexture() : nullptr;
  const std::vector<uint8_t>* pixels = texture ? texture->PixelsForUpload() : nullptr;
  if (!pixels) return radius;
  const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
  const auto& uv = sprite->frame.uv;
  // Fully revealed, the shader colours a pixel whole where its mask alpha reaches twice the
  // edge softness (the top of the edge's smoothstep).
  const float softness =
      maskMaterial ? maskMaterial->GetFloat(Engine::Material::PropertyId("_Softness"), 0.08f) : 0.08f;
  radius =
      MaskCoverRadius(*pixels, texture->width, texture->height, static_cast<int>(std::lround(uv.u0 * tw)),
                      static_cast<int>(std::lround(uv.v0 * th)), static_cast<int>(std::lround(uv.u1 * tw)),
                      static_cast<int>(std::lround(uv.v1 * th)),
                      masks[static_cast<size_t>(shape)]->rectTransform().size(), 2 * softness);
  return radius;
}

bool ColorManager::PictureCovered() {
  if (!current) return false;
  // On screen, where pan, zoom and every scale above are already applied.
  const auto& picture = current->rectTransform();
  const Engine::Rect local = picture.rect();
  const Engine::Vector2 a = Engine::Canvas::LocalToScreen(picture, local.min());
  const Engine::Vector2 b = Engine::Canvas::LocalToScreen(picture, local.max());
  const Engine::Rect screen{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                            std::fabs(b.y - a.y)};
  std::vector<CoverDisc> discs;
  discs.reserve(batched_masks.size());
  for (size_t i = 0; i < batched_masks.size() && i < _batchedShapes.size(); ++i) {
    Engine::GameObject* splash = batched_masks[i].get();
    auto* tween = splash ? splash->GetComponent<UIMaskTween>() : nullptr;
    // Only a splash whose reveal has reached its whole shape colours its disc.
    if (!tween || tween->amount() < UIMaskTween::FULL_AMOUNT - 1e-4f) continue;
    const float radius = CoverRadius(_batchedShapes[i]);
    if (radius <= 0) continue;
    const auto& rect = splash->rectTransform();
    const Engine::Vector2 centre = rect.rect().center();
    const Engine::Vector2 at = Engine::Canvas::LocalToScreen(rect, centre);
    const float perUnit =
        Engine::Vector2::Distance(Engine::Canvas::LocalToScreen(rect, centre + Engine::Vector2(1, 0)), at);
    discs.push_back({at, radius * perUnit});
  }
  return DiscsCoverRect(screen, discs);
}

void ColorManager::ShowColouredPicture() {
  _covered = true;
  if (!_colourPicture) return;
  if (auto* raw = _colourPicture->GetComponent<Engine::RawImage>()) {
    const Engine::TextureId texture = ColorTexture();
    const auto& colour = _mapDataFile ? _mapDataFile->textureColor : nullptr;
    raw->SetTexture(texture, colour ? colour->width : 0, colour ? colour->height : 0);
  }
  _colourPicture->SetActive(true);
  // The splashes go on growing (the clear's timing is theirs) but are no longer drawn.
  for (auto& splash : batched_masks)
    if (splash)
      if (auto* image = splash->GetComponent<Engine::Image>()) image->SetEnabled(false);
}

}  // namespace WenloSoft
