/*
 * Draws a ring at each press and shrinks the pressed button until release. Update polls the input,
 * passes a press to OnPress, which chooses the button and decides whether anything shows, and then
 * advances rings and scaling by unscaled time. Rings run independently of each other, but there is
 * one scaling slot shared by press and release, so a running scaling has to be finished before
 * another button takes it.
 */
#include "frame/ui/TouchFeedback.h"

#include <algorithm>

#include "frame/WLDebug.h"
#include "platform/core/Application.h"
#include "platform/device/Paths.h"
#include "platform/render/PixelImage.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiAssets.h"

namespace WenloSoft {

namespace {

// Kept outside the component, so the rule can be installed before the overlay exists.
TouchFeedback::StageTouchRule& Rule() {
  static TouchFeedback::StageTouchRule rule;
  return rule;
}

// The ring picture as the UI draws it: the decoded PNG, uploaded on first draw.
class RingTexture final : public Engine::TextureAsset {
 public:
  std::vector<uint8_t> pixels;
  const std::vector<uint8_t>* PixelsForUpload() const override { return &pixels; }
};

// Shares ownership of the texture, so the pixels live as long as the sprite does.
class RingSprite final : public Engine::SpriteAsset {
 public:
  std::shared_ptr<const RingTexture> source;
  const Engine::TextureAsset* SourceTexture() const override { return source.get(); }
};

std::shared_ptr<const Engine::SpriteAsset> LoadRingPicture() {
  const std::string path = Engine::Paths::DataFolder() + "/" + TouchFeedback::RING_TEXTURE_PATH + ".png";
  Engine::PixelImage image;
  if (!Engine::ReadPng(path, image) || !image.IsValid()) {
    WLDebug::LogWarning(std::string("TouchFeedback: no ring picture \"") + TouchFeedback::RING_TEXTURE_PATH +
                        "\"; the rings are drawn plain");
    return nullptr;
  }
  auto texture = std::make_shared<RingTexture>();
  texture->name = TouchFeedback::RING_TEXTURE_PATH;
  texture->width = image.width;
  texture->height = image.height;
  texture->pixels = std::move(image.rgba);
  auto sprite = std::make_shared<RingSprite>();
  sprite->name = texture->name;
  sprite->frame =
      Engine::SpriteFrame::FromSheet(texture->width, texture->height, 0, 0,
                                     static_cast<float>(texture->width), static_cast<float>(texture->height));
  // Moved last, because the name and frame above are still read from the texture.
  sprite->source = std::move(texture);
  return sprite;
}

// Where a fraction of a segment lies, clamped to 0..1.
double Fraction(double value, double start, double length) {
  return std::clamp((value - start) / length, 0.0, 1.0);
}

Engine::Vector3 Lerp(Engine::Vector3 a, Engine::Vector3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

// The instance pointer is stored by Awake, not here; that is what lets later calls return early.
TouchFeedback* TouchFeedback::Create() {
  if (_instance) return _instance;
  Engine::GameObject* overlay = Engine::GameObject::Create("TouchFeedback");
  Engine::GameObject::DontDestroyOnLoad(overlay);
  auto* canvas = overlay->AddComponent<Engine::Canvas>();
  canvas->sortingOrder = SORT_ORDER;
  auto* scaler = overlay->AddComponent<Engine::CanvasScaler>();
  scaler->referenceResolution = {1136, 640};
  scaler->matchWidthOrHeight = 0;
  canvas->Refresh();
  return overlay->AddComponent<TouchFeedback>();
}

void TouchFeedback::SetStageTouchRule(StageTouchRule rule) {
  Rule() = std::move(rule);
}

void TouchFeedback::Awake() {
  // A second component stays idle: Update returns at once for it, and OnDestroy leaves the first
  // one's pointer alone.
  if (_instance && _instance != this) return;
  _instance = this;
  _ringTexture = LoadRingPicture();
}

void TouchFeedback::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

double TouchFeedback::Now() {
  return Engine::App().GetTime().unscaledTime();
}

float TouchFeedback::RingScale(double age) {
  return static_cast<float>(1.0 + age);
}

// Each segment starts at the value where the previous one ended, so there is no jump. Halfway
// through the second, at about 0.158 s, the fraction is 0.5 and the opacity 0.7 - 0.4 * 0.5 = 0.5.
// From 0.6667 s the ring is invisible but stays active until UpdateRings retires it.
float TouchFeedback::RingAlpha(double age) {
  double alpha = 0;
  if (age < 0.0667)
    alpha = 0.7 * Fraction(age, 0, 0.0667);
  else if (age < 0.25)
    alpha = 0.7 - 0.4 * Fraction(age, 0.0667, 0.1833);
  else if (age < 0.6667)
    alpha = 0.3 - 0.3 * Fraction(age, 0.25, 0.4167);
  return static_cast<float>(alpha);
}

int TouchFeedback::ShownRingCount() const {
  int count = 0;
  for (const Ring& ring : _listRing)
    if (ring.object && ring.object->activeSelf()) ++count;
  return count;
}

Engine::Button* TouchFeedback::pressedButton() const {
  return _pressedButton.get();
}

void TouchFeedback::Update() {
  if (_instance != this) return;
  const Engine::Input& input = Engine::App().GetInput();
  // The press comes before the release, so a tap that starts and ends within one frame does not
  // leave its button held.
  if (input.anyPressed()) OnPress(input.mousePosition());
  if (input.anyReleased()) ReleaseButton();
  UpdateRings();
  UpdateScaling();
}

void TouchFeedback::OnPress(Engine::Vector2 screen) {
  Engine::Button* button = nullptr;
  if (Engine::GameObject* top = Engine::EventSystem::RaycastTop(screen)) {
    button = Engine::EventSystem::NearestButton(top);
    // The search does not go on to a parent: a disabled nearest button counts as no button.
    if (button && !button->IsInteractable()) button = nullptr;
  }
  const StageTouchRule& rule = Rule();
  // An installed inStage replaces the scene name check entirely.
  const bool stage = rule.inStage ? rule.inStage() : Engine::Scenes().activeSceneName() == STAGE_SCENE;
  if (stage) {
    if (button && rule.isPictureButton && rule.isPictureButton(button)) button = nullptr;
    if (!button) return;  // a tap on the picture has its own marks
  }
  PressButton(button);
  ShowRing(screen);
}

// The order matters. ReleaseButton aims the old button at its original scale and FinishScaling
// jumps there, before the new scale is read. Without that, a quick second tap on the same button
// could remember 0.95 as its original scale and shrink it to 0.9025. A null button still releases
// the old one.
void TouchFeedback::PressButton(Engine::Button* button) {
  ReleaseButton();
  FinishScaling();
  if (!button || button->isAnimationTransition()) return;
  Engine::GameObject* target = button->gameObject();
  _transPressed = target;
  _pressedButton = button;
  _vecOriginalScale = target->rectTransform().localScale();
  StartScaling(target,
               {_vecOriginalScale.x * PRESS_SCALE, _vecOriginalScale.y * PRESS_SCALE, _vecOriginalScale.z});
}

// Also runs at the start of each press, often with nothing held. The references are cleared first,
// so a second call does not restart the scaling.
void TouchFeedback::ReleaseButton() {
  Engine::GameObject* pressed = _transPressed.get();
  _transPressed = nullptr;
  _pressedButton = nullptr;
  if (!pressed) return;
  StartScaling(pressed, _vecOriginalScale);
}

// Starts from the current scale, not the expected one, so an interrupted press turns back
// smoothly. Released after 0.04 s, a button of scale 1 is at 0.975 and returns from there over a
// full 0.08 s.
void TouchFeedback::StartScaling(Engine::GameObject* target, Engine::Vector3 to) {
  _transScaling = target;
  _vecScaleFrom = target->rectTransform().localScale();
  _vecScaleTo = to;
  _scaleStartTime = Now();
}

void TouchFeedback::FinishScaling() {
  if (Engine::GameObject* scaling = _transScaling.get()) scaling->rectTransform().SetLocalScale(_vecScaleTo);
  _transScaling = nullptr;
}

void TouchFeedback::UpdateScaling() {
  Engine::GameObject* scaling = _transScaling.get();
  if (!scaling) return;
  const double t = (Now() - _scaleStartTime) / PRESS_DURATION;
  // The small tolerance absorbs rounding in the time difference, and finishing sets the exact
  // target rather than an interpolated value.
  if (t >= 1.0 - 1e-9) {
    FinishScaling();
    return;
  }
  scaling->rectTransform().SetLocalScale(
      Lerp(_vecScaleFrom, _vecScaleTo, static_cast<float>(std::max(t, 0.0))));
}

// Reuses the first inactive ring whose object still exists, so the pool grows only to the number
// of rings shown at once.
void TouchFeedback::ShowRing(Engine::Vector2 screen) {
  Ring* ring = nullptr;
  for (Ring& candidate : _listRing)
    if (candidate.object && !candidate.object->activeSelf()) {
      ring = &candidate;
      break;
    }
  if (!ring) {
    Engine::GameObject* object = Engine::GameObject::Create("Ring", gameObject());
    object->rectTransform().SetSizeDelta({RING_SIZE, RING_SIZE});
    auto* image = object->AddComponent<Engine::Image>();
    // The overlay is drawn on top, so a ring that took raycasts would be hit by RaycastTop in
    // place of the button below.
    image->raycastTarget = false;
    if (_ringTexture) image->SetSprite(_ringTexture);
    _listRing.push_back(Ring{object, image, 0});
    // Taken after push_back, which may move the whole vector; the pointer must not be kept beyond
    // this call.
    ring = &_listRing.back();
  }
  Engine::Vector2 local;
  if (!Engine::Canvas::ScreenToLocal(rectTransform(), screen, &local)) local = {};
  Engine::RectTransform& rect = ring->object->rectTransform();
  rect.SetAnchorMin({0.5f, 0.5f});
  rect.SetAnchorMax({0.5f, 0.5f});
  rect.SetAnchoredPosition(local);
  // A reused ring still has the scale of its last run, close to 2, so its look is reset before it
  // is activated.
  rect.SetLocalScale({1, 1, 1});
  if (ring->image) ring->image->SetAlpha(0);
  ring->startTime = Now();
  ring->object->SetActive(true);
}

void TouchFeedback::UpdateRings() {
  const double now = Now();
  for (Ring& ring : _listRing) {
    Engine::GameObject* object = ring.object.get();
    if (!object || !object->activeSelf()) continue;
    const double age = now - ring.startTime;
    // Deactivating is what returns a ring to the pool, since ShowRing looks for inactive objects.
    if (age >= RING_DURATION - 1e-9) {
      object->SetActive(false);
      continue;
    }
    const float scale = RingScale(age);
    object->rectTransform().SetLocalScale({scale, scale, 1});
    if (ring.image) ring.image->SetAlpha(RingAlpha(age));
  }
}

}  // namespace WenloSoft
