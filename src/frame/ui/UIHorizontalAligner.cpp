/*
 * Centres a picture and a text as one group, measuring both before it places them. Hide parks the
 * pair far to the left, and each enable starts Align afresh, which waits, measures and moves them
 * back.
 */
#include "frame/ui/UIHorizontalAligner.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace WenloSoft {

namespace {
constexpr float kOutOfView = -10000.0f;

void Place(Engine::RectTransform& rect, float x) {
  Engine::Vector3 at = rect.localPosition();
  at.x = x;
  at.z = 0;
  rect.SetLocalPosition(at);
}
}  // namespace

void UIHorizontalAligner::Awake() {
  if (Engine::GameObject* child = gameObject()->FindChild("image"))
    _image = child->GetComponent<Engine::Image>();
  if (Engine::GameObject* child = gameObject()->FindChild("text"))
    _text = child->GetComponent<Engine::Text>();
  Hide();
}

void UIHorizontalAligner::SetTargets(Engine::Image* image, Engine::Text* text) {
  _image = image;
  _text = text;
  Hide();
}

void UIHorizontalAligner::Hide() {
  for (Engine::Component* target :
       {static_cast<Engine::Component*>(_image.get()), static_cast<Engine::Component*>(_text.get())}) {
    if (!target) continue;
    Engine::RectTransform& rect = target->rectTransform();
    rect.SetPivot({0.5f, 0.5f});
    Place(rect, kOutOfView);
  }
}

void UIHorizontalAligner::OnEnable() {
  // A quick disable and enable could leave an earlier Align pending; stopping it keeps one
  // placement per enable.
  if (_align) StopRoutine(_align);
  _align = StartRoutine(Align());
}

Engine::Routine UIHorizontalAligner::Align() {
  co_await Engine::WaitFrames(1);
  Engine::Image* image = _image.get();
  if (!image) co_return;
  const float w = image->rectTransform().rect().width;
  co_await Engine::WaitFrames(1);
  // Both targets are fetched again because they may have gone during the wait.
  image = _image.get();
  Engine::Text* text = _text.get();
  if (!image || !text) co_return;
  const float s = text->CharacterWidthSum();
  // With w = 40, s = 60 and space = 10 the group is 110 wide: the picture's centre goes to 20 - 55
  // = -35 and the text's to -35 + 20 + 10 + 30 = 25, so together they span -55 to 55.
  const float imageX = w / 2 - (w + s + static_cast<float>(space)) / 2;
  Place(image->rectTransform(), imageX);
  Place(text->rectTransform(), imageX + w / 2 + static_cast<float>(space) + s / 2);
}

}  // namespace WenloSoft
