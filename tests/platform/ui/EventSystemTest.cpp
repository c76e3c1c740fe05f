// Raycast order and blocking, click rules, drag threshold and drag routing, and the keyboard
// and controller focus (moves, cycling, submit, reach, repeats).
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayers.h"

#include <string>
#include <vector>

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

// Three buttons in a row and one below the middle, and a slider below that:
//      left   middle   right
//             below
//             slider
struct FocusFixture : UiFixture {
  Button* left = Make("left", -300, 100);
  Button* middle = Make("middle", 0, 100);
  Button* right = Make("right", 300, 100);
  Button* below = Make("below", 40, -50);
  Slider* slider = nullptr;
  std::vector<std::string> clicks;
  FocusFixture() {
    slider = Box("slider", 0, -200, 300, 30)->AddComponent<Slider>();
    slider->SetValue(0.5f);
    Frame();
  }
  Button* Make(const char* name, float x, float y) {
    Button* b = Box(name, x, y, 120, 60)->AddComponent<Button>();
    b->onClick.AddListener([this, name] { clicks.emplace_back(name); });
    return b;
  }
  void Press(Key k) {
    app->GetInput().Push(InputEvent::KeyEvent(InputEvent::Type::KeyDown, k));
    Frame();
    app->GetInput().Push(InputEvent::KeyEvent(InputEvent::Type::KeyUp, k));
    Frame();
  }
  std::string Focus() const {
    const Selectable* s = eventSystem->selected();
    return s ? s->gameObject()->name() : "none";
  }
};

TEST_F(FocusFixture, MovesGoToTheNearestControlInTheirDirection) {
  Press(Key::Right);  // the first press only gives the focus
  EXPECT_EQ(Focus(), "left");
  EXPECT_TRUE(left->isSelected());
  struct Step {
    Key key;
    const char* focus;
  };
  const Step steps[] = {
      {Key::Right, "middle"}, {Key::PadRight, "right"}, {Key::Right, "right"},  // nothing further
      {Key::Down, "below"},   {Key::Down, "slider"},    {Key::Up, "below"},
      {Key::PadUp, "middle"}, {Key::Left, "left"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(KeyName(step.key));
    Press(step.key);
    EXPECT_EQ(Focus(), step.focus);
  }
  EXPECT_FALSE(middle->isSelected());
  EXPECT_TRUE(clicks.empty()) << "moving clicks nothing";
  // The stick pushed past half way moves as the d-pad does.
  app->GetInput().Push(InputEvent::AxisEvent(Axis::LeftX, 0.8f));
  Frame();
  EXPECT_EQ(Focus(), "middle");
  app->GetInput().Push(InputEvent::AxisEvent(Axis::LeftX, 0));
  Frame();
}

TEST_F(FocusFixture, TabCyclesInReadingOrderAndSubmitClicksTheFocus) {
  below->selectFirst = true;
  Press(Key::Tab);
  EXPECT_EQ(Focus(), "below") << "the control marked first takes the focus";
  const char* order[] = {"slider", "left", "middle", "right", "below"};
  for (const char* name : order) {
    Press(Key::Tab);
    EXPECT_EQ(Focus(), name);
  }
  app->GetInput().Push(InputEvent::KeyEvent(InputEvent::Type::KeyDown, Key::Shift));
  Press(Key::Tab);
  EXPECT_EQ(Focus(), "right") << "Shift+Tab goes back";
  app->GetInput().Push(InputEvent::KeyEvent(InputEvent::Type::KeyUp, Key::Shift));
  Press(Key::PadBack);
  EXPECT_EQ(Focus(), "below");
  for (Key submit : {Key::Enter, Key::Space, Key::PadA}) Press(submit);
  EXPECT_EQ(clicks, (std::vector<std::string>{"below", "below", "below"}));
  // A focused control that cannot be used is not clicked, and hands the focus on.
  below->SetInteractable(false);
  Press(Key::Enter);
  EXPECT_EQ(clicks.size(), 3u) << "the press in the frame the focus moved on clicks nothing";
  EXPECT_EQ(Focus(), "left");
}

TEST_F(FocusFixture, TheFocusedSliderKeepsItsMovesAndShowsTheFocus) {
  const Vector3 scale = slider->rectTransform().localScale();
  eventSystem->SetSelected(slider);
  EXPECT_GT(slider->rectTransform().localScale().x, scale.x) << "the focus shows";
  Press(Key::Right);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
  Press(Key::Left);
  Press(Key::Left);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.4f);
  EXPECT_EQ(Focus(), "slider");
  Press(Key::Up);
  EXPECT_EQ(Focus(), "below");
  EXPECT_EQ(slider->rectTransform().localScale(), scale) << "and goes with it";
}

TEST_F(FocusFixture, TheFocusFrameGoesWithTheFocusAndTakesNoTouches) {
  eventSystem->focusFrame.kind = AssetRef::Kind::Sprite;
  eventSystem->focusFrame.name = "select_frame";
  auto frameOn = [](Selectable* s) {
    GameObject* f = s->gameObject()->FindChild("_focusFrame");
    return f && f->activeInHierarchy() ? f : nullptr;
  };
  eventSystem->SetSelected(middle);
  GameObject* frame = frameOn(middle);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(middle->gameObject()->children().back().get(), frame) << "drawn over the control";
  EXPECT_EQ(frame->rectTransform().rect().width, 120 + 2 * eventSystem->focusFramePadding);
  Press(Key::Down);
  EXPECT_EQ(frameOn(middle), nullptr);
  EXPECT_EQ(frameOn(below), frame) << "the one frame moves on";
  // It takes no touches: a tap on it is a tap on the control.
  Tap(Screen(40, -50));
  EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));
  below->showFocusFrame = false;
  eventSystem->SetSelected(middle);
  eventSystem->SetSelected(below);
  EXPECT_EQ(frameOn(below), nullptr) << "a control that marks its focus itself";
  eventSystem->SetSelected(nullptr);
  EXPECT_EQ(frameOn(middle), nullptr);
}

TEST_F(FocusFixture, ControlsUnderAnOverlayAreOutOfReachAndAPressElsewhereEndsTheFocus) {
  eventSystem->SetSelected(middle);
  // An overlay (a popup's background) over the top row: the focus leaves what it covers for
  // the first control in reach.
  GameObject* overlay = Box("overlay", 0, 100, 1280, 160);
  Frame();
  EXPECT_EQ(Focus(), "below");
  Press(Key::Up);
  EXPECT_EQ(Focus(), "below") << "nothing reachable above";
  // A popup with its own default control takes the focus as it opens, and hands it back to
  // the default of what is under it when it goes.
  GameObject* popup = Box("popup", 0, 0, 1280, 720);
  Button* ok = Make("ok", 0, 0);
  ok->gameObject()->SetParent(popup);
  ok->selectFirst = true;
  Frame();
  EXPECT_EQ(Focus(), "ok");
  EXPECT_FALSE(below->isSelected());
  GameObject::Destroy(popup);
  Frame();
  EXPECT_EQ(Focus(), "below");
  Press(Key::Down);
  EXPECT_EQ(Focus(), "slider");
  GameObject::Destroy(overlay);
  Frame();
  eventSystem->SetSelected(below);
  // A tap that is not on the focused control ends the focus; one on it keeps it.
  Tap(Screen(40, -50));
  EXPECT_EQ(Focus(), "below");
  Tap(Screen(0, 300));
  EXPECT_EQ(Focus(), "none");
  // Controls that are not navigable are passed over.
  left->navigable = middle->navigable = right->navigable = false;
  Press(Key::Tab);
  Press(Key::Tab);
  Press(Key::Tab);
  EXPECT_EQ(Focus(), "below");
}

TEST_F(FocusFixture, AHeldMoveRepeatsAfterTheDelayAtTheInterval) {
  // A row of six above the others.
  Button* first = Make("more", -450, 250);
  for (int i = 1; i < 6; ++i) Make("more", -450 + 150.0f * static_cast<float>(i), 250);
  eventSystem->SetSelected(first);
  Frame();
  std::vector<long long> changes;
  const Selectable* last = eventSystem->selected();
  app->GetInput().Push(InputEvent::KeyEvent(InputEvent::Type::KeyDown, Key::Right));
  const long long pressed = app->GetTime().frameCount() + 1;
  for (int i = 0; i < 90; ++i) {
    Frame();
    if (eventSystem->selected() != last) {
      changes.push_back(app->GetTime().frameCount() - pressed);
      last = eventSystem->selected();
    }
  }
  // The press at once; then at 0.4 s and every 0.12 s after (0.52, 0.64, 0.76 s), each in the
  // first frame that reaches its time, until the row ends.
  EXPECT_EQ(changes, (std::vector<long long>{0, 24, 32, 39, 46}));
}

}  // namespace
}  // namespace Engine::UiTest
