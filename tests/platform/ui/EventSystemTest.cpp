// Raycast order and blocking, click rules, drag threshold and drag routing.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayers.h"

namespace Engine::UiTest {
namespace {

using Raycast = UiFixture;

TEST_F(Raycast, TopMostTargetInDrawOrderWithBlockingRules) {
  GameObject* back = Box("back", 0, 0, 400, 400);
  GameObject* front = Box("front", 0, 0, 100, 100);
  EXPECT_EQ(RaycastTop(Screen(0, 0)), front) << "the later sibling is drawn on top";
  EXPECT_EQ(RaycastTop(Screen(150, 0)), back);
  EXPECT_EQ(RaycastTop(Screen(500, 0)), nullptr);

  front->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(RaycastTop(Screen(0, 0)), back) << "not a raycast target";
  front->GetComponent<Image>()->raycastTarget = true;

  auto* group = front->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(RaycastTop(Screen(0, 0)), back) << "a group that does not block lets touches through";
  group->blocksRaycasts = true;

  // A child of an inactive parent is not hit even though the child itself is active.
  GameObject* holder = Box("holder", 0, 0, 10, 10, nullptr, false);
  Box("child", 0, 0, 50, 50, holder);
  holder->SetActive(false);
  EXPECT_EQ(RaycastTop(Screen(0, 0)), front);
  holder->SetActive(true);
  EXPECT_EQ(RaycastTop(Screen(0, 0))->name(), "child");

  // Outside its clipping parent a child cannot be hit.
  holder->AddComponent<RectMask2D>();
  EXPECT_EQ(RaycastTop(Screen(20, 0)), front) << "clipped by the 10 × 10 mask";
  EXPECT_EQ(RaycastTop(Screen(2, 0))->name(), "child");

  std::vector<GameObject*> all;
  RaycastAll(Screen(2, 0), all);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1], front);
  EXPECT_EQ(all[2], back);
}

TEST_F(Raycast, SortingOrderOfRootCanvasesAndOverrides) {
  GameObject* overlay = GameObject::Create("Overlay");
  overlay->AddComponent<Canvas>()->sortingOrder = 10;
  GameObject* top = Box("top", 0, 0, 100, 100, overlay);
  GameObject* under = Box("under", 0, 0, 100, 100);  // later root sibling, lower order
  EXPECT_EQ(RaycastTop(Screen(0, 0)), top);
  // A subtree lifted above the overlay wins.
  under->AddComponent<OverrideSorting>()->sortingOrder = 20;
  EXPECT_EQ(RaycastTop(Screen(0, 0)), under);
}

struct ButtonFixture : UiFixture {
  GameObject* a = Box("a", -200, 0, 100, 100);
  GameObject* b = Box("b", 200, 0, 100, 100);
  Button* buttonA = a->AddComponent<Button>();
  Button* buttonB = b->AddComponent<Button>();
  int clicksA = 0, clicksB = 0;
  ButtonFixture() {
    buttonA->onClick.AddListener([this] { ++clicksA; });
    buttonB->onClick.AddListener([this] { ++clicksB; });
    Frame();
  }
};

TEST_F(ButtonFixture, ClickOnlyWhenReleasedOverTheSameTarget) {
  Tap(Screen(-200, 0));
  EXPECT_EQ(clicksA, 1);

  // Pressed on a, released on b: no click on either (no drag handler, so no drag either).
  Down(Screen(-200, 0));
  Frame();
  EXPECT_TRUE(buttonA->isPressed());
  MoveTo(Screen(200, 0));
  Frame();
  Up(Screen(200, 0));
  Frame();
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
  EXPECT_FALSE(buttonA->isPressed());

  // Released on the same button after wandering off and back: a click.
  Down(Screen(-200, 0));
  Frame();
  MoveTo(Screen(0, 0));
  Frame();
  Up(Screen(-190, 5));
  Frame();
  EXPECT_EQ(clicksA, 2);
}

TEST_F(ButtonFixture, NonInteractableButtonsAndGroupsIgnoreClicks) {
  buttonA->SetInteractable(false);
  Tap(Screen(-200, 0));
  EXPECT_EQ(clicksA, 0);
  buttonA->SetInteractable(true);
  auto* group = a->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(Screen(-200, 0));
  EXPECT_EQ(clicksA, 0);
  EXPECT_FALSE(buttonA->IsInteractable());
  group->interactable = true;
  Tap(Screen(-200, 0));
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(EventSystem::NearestButton(a), buttonA);
}

TEST_F(ButtonFixture, OnlyTheCurrentEventSystemDeliversATap) {
  GameObject* second = GameObject::Create("EventSystem2");
  auto* other = second->AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::current(), other);
  Tap(Screen(-200, 0));
  EXPECT_EQ(clicksA, 1);
  GameObject::Destroy(second);
  Frame();
  EXPECT_EQ(EventSystem::current(), eventSystem);
  Tap(Screen(-200, 0));
  EXPECT_EQ(clicksA, 2);
}

TEST_F(ButtonFixture, DisablingTheEventSystemCancelsThePressWithoutAClick) {
  Down(Screen(-200, 0));
  Frame();
  EXPECT_TRUE(buttonA->isPressed());
  eventSystem->SetEnabled(false);
  EXPECT_FALSE(buttonA->isPressed());
  Up(Screen(-200, 0));
  Frame();
  eventSystem->SetEnabled(true);
  Frame();
  EXPECT_EQ(clicksA, 0);
}

// A button inside a scroll view: small moves still click, a move of the threshold or more
// turns into a drag of the scroll view and cancels the click.
struct DragFixture : UiFixture {
  GameObject* view = Box("view", 0, 0, 400, 200);
  ScrollRect* scroll = nullptr;
  GameObject* content = nullptr;
  int clicks = 0;
  DragFixture() {
    content = Box("content", 0, 0, 1200, 200, view, false);
    GameObject* item = Box("item", 0, 0, 100, 100, content);
    item->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->vertical = false;
    scroll->inertia = false;
    scroll->movementType = MovementType::Unrestricted;
    eventSystem->SetPixelDragThreshold(10);
    Frame();
  }
};

TEST_F(DragFixture, MovesBelowTheThresholdStillClick) {
  Drag(Screen(0, 0), Screen(9, 0), 3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(content->rectTransform().anchoredPosition().x, 0);
}

TEST_F(DragFixture, MovesOfTheThresholdDragTheScrollViewInstead) {
  Drag(Screen(0, 0), Screen(-100, 0), 4);
  EXPECT_EQ(clicks, 0);
  // The content follows the finger from the point where the drag began (the threshold is not
  // a jump): 100 − 25 pixels moved after the first step.
  EXPECT_FLOAT_EQ(content->rectTransform().anchoredPosition().x, -75);
  EXPECT_FALSE(eventSystem->isDragging());
}

TEST_F(DragFixture, ThresholdIsSettable) {
  eventSystem->SetPixelDragThreshold(50);
  Drag(Screen(0, 0), Screen(-40, 0), 2);
  EXPECT_EQ(clicks, 1) << "40 px is below a 50 px threshold: still a tap on the button";
  EXPECT_EQ(content->rectTransform().anchoredPosition().x, 0);
}

// A game component that only wants to know where a swipe began and ended (the lobby's swipe).
struct Swipe : Component, IBeginDragHandler, IEndDragHandler {
  Vector2 from, to;
  int ends = 0;
  void OnBeginDrag(PointerEventData& e) override { from = e.pressPosition; }
  void OnEndDrag(PointerEventData& e) override {
    to = e.position;
    ++ends;
  }
};

TEST_F(UiFixture, DragsReachHandlersOfBeginAndEndOnly) {
  auto* swipe = Box("lobby", 0, 0, 600, 400)->AddComponent<Swipe>();
  Frame();
  Drag(Screen(100, 0), Screen(-100, 0), 5);
  EXPECT_EQ(swipe->ends, 1);
  EXPECT_EQ(swipe->from, Screen(100, 0));
  EXPECT_EQ(swipe->to, Screen(-100, 0));
}

TEST_F(UiFixture, SliderFollowsPressAndDrag) {
  GameObject* s = Box("slider", 0, 0, 200, 20);
  GameObject* area = Box("Handle Slide Area", 0, 0, 200, 20, s, false);
  area->rectTransform().SetAnchorMin({0, 0});
  area->rectTransform().SetAnchorMax({1, 1});
  area->rectTransform().SetSizeDelta({0, 0});
  Box("Handle", 0, 0, 20, 20, area);
  // The path must be set before the slider wakes, as a prefab would.
  auto owned = std::make_unique<Slider>();
  owned->handleRect = "Handle Slide Area/Handle";
  auto* slider = static_cast<Slider*>(s->AddComponent(std::move(owned)));
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  Frame();
  Down(Screen(0, 0));  // the middle
  Frame();
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
  for (float x : {20.0f, 50.0f, 150.0f}) {
    MoveTo(Screen(x, 0));
    Frame();
  }
  Up(Screen(150, 0));
  Frame();
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f) << "clamped at the end";
  EXPECT_FLOAT_EQ(values.front(), 0.5f);
  GameObject* handle = s->FindChild("Handle Slide Area/Handle");
  EXPECT_FLOAT_EQ(handle->rectTransform().anchorMin().x, 1);
  slider->SetValueWithoutNotify(0.25f);
  EXPECT_FLOAT_EQ(values.back(), 1.0f);
  EXPECT_FLOAT_EQ(handle->rectTransform().anchorMax().x, 0.25f);
}

}  // namespace
}  // namespace Engine::UiTest
