// CheckItem: a mark on the picture — the found mark a piece leaves behind, the miss mark of a
// wrong tap (1 s) and the hint pulse (3.5 s). Pooled by IngameManager (a free mark is named
// "off", a miss mark in use "miss"); each piece keeps one mark for its whole life for its found
// mark and hint pulse.
// Elements: "AnimationRoot" (the found and miss marks: `_ani`), "ingame_hint" (the hint pulse:
// `_hint_ani`). The marks are drawn with short tweens on those elements; the timings that count
// (miss mark 1 s, hint 3.5 s) are routines on the mark's own element.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace WenloSoft {

class CheckItem : public Engine::Component {
 public:
  static constexpr double MISS_TIME = 1.0;

  // Sprites of the found and the miss mark (the found one is also the element's own).
  Engine::AssetRef foundSprite;
  Engine::AssetRef missSprite;
  template <class V>
  void VisitFields(V& v) {
    v("foundSprite", foundSprite);
    v("missSprite", missSprite);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Component)

  // Binds the elements (once, when the mark is made).
  void InitUI();
  // Stops a running hint timer, hides both marks, local position 0.
  void InitState();
  // Found mark at a world position; it stays until InitState.
  void CheckOAni(Engine::Vector3 position);
  // Miss mark at a world position, in front of the picture; back to the pool after 1 s.
  void ClickWrongPos(Engine::Vector3 position);
  // Hint pulse at a world position for HINT_ANI_TIME; nothing when one is already running.
  void UseHintItem(Engine::Vector3 position);
  // Hides the pulse image only (its timer runs on).
  void HideHintAni();

  bool isHintRunning() const;
  bool isFoundShown() const;
  bool isMissShown() const { return _missShown; }
  Engine::GameObject* aniElement() const { return _ani.get(); }
  Engine::GameObject* hintElement() const { return _hint_ani.get(); }

 protected:
  void Awake() override { InitUI(); }

 private:
  Engine::Ref<Engine::GameObject> _trans;
  Engine::Ref<Engine::GameObject> _ani;
  Engine::Ref<Engine::GameObject> _hint_ani;
  Engine::RoutineHandle _hintAni;
  Engine::RoutineHandle _missTimer;
  bool _missShown = false;
};

}  // namespace WenloSoft
