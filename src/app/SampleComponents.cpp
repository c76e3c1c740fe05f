/*
 * Two components that write a state into a Text: a tap count, refreshed at each click, and a
 * scroll position, refreshed in every LateUpdate. The registration function enters both under
 * their class names.
 */
#include "SampleComponents.h"

#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace WenloSoft::App {

void TapCounter::Awake() {
  if (auto* button = gameObject()->GetComponent<Engine::Button>()) {
    button->onClick.AddListener([this] {
      ++taps;
      Show();
    });
  }
  // Shows the count before the first tap; taps is a visited field, so it need not start at 0.
  Show();
}

void TapCounter::Show() {
  if (auto* text = gameObject()->GetComponentInChildren<Engine::Text>())
    text->text = "taps: " + std::to_string(taps);
}

void ScrollReadout::LateUpdate() {
  auto* scroll = gameObject()->GetComponent<Engine::ScrollRect>();
  Engine::GameObject* target = gameObject()->FindChild(label);
  auto* text = target ? target->GetComponent<Engine::Text>() : nullptr;
  if (!scroll || !text) return;
  // Rounds instead of truncating, so a position of 0.996 reads 100, not 99.
  int percent = static_cast<int>(std::lround(scroll->horizontalNormalizedPosition() * 100.0f));
  text->text = "scroll: " + std::to_string(percent);
}

void RegisterSampleComponents() {
  auto& registry = Engine::ComponentRegistry::Instance();
  registry.Register<TapCounter>("TapCounter");
  registry.Register<ScrollReadout>("ScrollReadout");
}

}  // namespace WenloSoft::App
