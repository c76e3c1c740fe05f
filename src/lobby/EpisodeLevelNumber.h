// EpisodeLevelNumber: one level number of the lobby's level panel (EpisodeLevelInfo), made
// from the lobby frame's template "templateEpisodeLevelNumber". It shows its level open or
// locked and selected or not; an open number takes touches ("menu_select", it becomes the
// selected one and tells the panel). It stays invisible after SetData until its appearance
// plays: PlayAni(i) shows it i x 0.2 s later with "Lvopen", on a timer that StopAni (and the
// number's destruction) cancels. A number in use is named "EpisodeLevelNumber_<place from 1>".
//
// Elements, named after the fields: "_goLevelSelect", "_goLevelOpen", "_goLevelLock" (the
// selected ring and the two looks), with the texts "_txtLevelSelect", "_txtLevelOpen",
// "_txtLevelLock" under them; "_btnLevel" (a Button, the number's root in the template). The
// root has the CanvasGroup and the Animator (state "Lvopen"). Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace Engine

namespace WenloSoft {

class EpisodeLevelNumber : public Engine::Component {
 public:
  static constexpr float APPEAR_INTERVAL = 0.2f;  // seconds between two numbers appearing
  static constexpr float SPACING = 63.0f;         // layout units between two numbers

  Engine::Text* _txtLevelSelect = nullptr;
  Engine::Text* _txtLevelOpen = nullptr;
  Engine::Text* _txtLevelLock = nullptr;
  Engine::GameObject* _goLevelSelect = nullptr;
  Engine::GameObject* _goLevelOpen = nullptr;
  Engine::GameObject* _goLevelLock = nullptr;
  Engine::Button* _btnLevel = nullptr;
  Engine::CanvasGroup* _canvasGroup = nullptr;
  Engine::Animator* _aniOpen = nullptr;
  // The number last selected, shared by every number (unselecting does not clear it).
  static inline Engine::Ref<EpisodeLevelNumber> selectNumber;
  std::function<void(int32_t)> _delegateClick;

  // Opacity 0, animator off, the level and callback kept, all three texts = displayLevel, open
  // when the record's highest level has reached it, placed at x = (displayLevel - 1) x 63.
  void SetData(int32_t realLevel, int32_t displayLevel, std::function<void(int32_t)> callback);
  void Select(bool isSelect);
  void SetOpen(bool isOpen);
  void OpenLevel() {
    Select(true);
    SetOpen(true);
  }
  void PlayAni(int index);
  void StopAni();

  int32_t realLevel() const { return _realLevel; }
  bool isSelected() const;
  bool isOpen() const;
  // A touch on the number (what its button does).
  void OnClickLevel();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Bind();
  Engine::Routine Appear(double delay);

  int32_t _realLevel = 0;
  Engine::RoutineHandle _appearTimer;
  bool _bound = false;
};

}  // namespace WenloSoft
