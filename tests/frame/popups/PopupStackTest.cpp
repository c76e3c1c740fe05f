// The popup stack and the popup base: loading and caching by class name, the order of the
// shown popups, replaced popups coming back, the dimming fade frame by frame, the touch block,
// the once-per-frame back key, destroy-after-use with the template released.
#include <gtest/gtest.h>

#include "PopupFixture.h"
#include "data/GameConfig.h"
#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"

namespace WenloSoft::Testing {
namespace {

// Kept popups (not destroyed after use), with and without an animator.
struct KeptA : AbstractPopup {
  void WenloAwake() override {
    AbstractPopup::WenloAwake();
    destroyAfterUse = false;
  }
};
struct KeptB : KeptA {};
struct KeptC : KeptA {};
struct Refusing : KeptA {
  void WenloAwake() override {
    KeptA::WenloAwake();
    _bApplyAndroidBackButton = false;
  }
};
struct Animated : AnimatorPopup {
  void WenloAwake() override {
    AnimatorPopup::WenloAwake();
    destroyAfterUse = false;
  }
};
// Destroyed after use (the base's default).
struct OneShot : AbstractPopup {
  static inline int awakes = 0;
  void WenloAwake() override {
    AbstractPopup::WenloAwake();
    ++awakes;
  }
};
// A popup with a back-key handler of its own, as the stage-clear popup has: it acts when it is
// the stack's current popup and the key was not consumed yet in this frame.
struct SelfHandling : KeptA {
  int closes = 0;
  void Update() override {
    if (!Engine::App().GetInput().backKeyDown() || isBackButtonConsumed()) return;
    PopupSingleton* stack = PopupSingleton::InstanceIfAny();
    if (!stack || stack->currentPopup() != this) return;
    ConsumeBackButton();
    ++closes;
  }
};
// A scene manager that offers the back key to the popups first, every frame.
struct BackKeyManager : Engine::Component {
  int ownActions = 0;
  void Update() override {
    if (!Engine::App().GetInput().backKeyDown() || AbstractPopup::isBackButtonConsumed()) return;
    if (PopupSingleton::Instance()->OfferBackButton()) return;
    AbstractPopup::ConsumeBackButton();
    ++ownActions;
  }
};

[[maybe_unused]] const bool registered = [] {
  auto& r = Engine::ComponentRegistry::Instance();
  r.Register<KeptA>("KeptA");
  r.Register<KeptB>("KeptB");
  r.Register<KeptC>("KeptC");
  r.Register<Refusing>("Refusing");
  r.Register<Animated>("Animated");
  r.Register<OneShot>("OneShot");
  r.Register<SelfHandling>("SelfHandling");
  return true;
}();

struct PopupStack : PopupFixture {
  void SetUp() override {
    for (const char* cls : {"KeptA", "KeptB", "KeptC", "Refusing", "OneShot", "SelfHandling"})
      extraTemplates.emplace_back(cls, TestPopupPrefab(cls, false));
    extraTemplates.emplace_back("Animated", TestPopupPrefab("Animated", true));
    // A template whose root lacks its class's component.
    extraTemplates.emplace_back("Hollow", R"({"name":"Hollow","active":false})");
    OneShot::awakes = 0;
    PopupFixture::SetUp();
  }
  float Dim(AbstractPopup* popup) { return popup->imageBlackBg->color.a; }
};

TEST_F(PopupStack, ShowLoadsCachesAndOrdersPopups) {
  EXPECT_EQ(Stack().currentPopup(), nullptr);
  int configured = 0;
  Stack().Show<KeptA>({}, [&](KeptA* popup) {
    ++configured;
    EXPECT_TRUE(popup->bNowShow) << "the delegate runs after Show has started";
  });
  EXPECT_TRUE(Stack().touchBlock->activeSelf()) << "the block goes up while the archive answers";
  for (int i = 0; i < 30 && !configured; ++i) Frames(1);
  ASSERT_EQ(configured, 1);
  KeptA* a = Stack().Get<KeptA>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->assetName, "KeptA");
  EXPECT_EQ(a->gameObject()->parent(), Stack().gameObject());
  EXPECT_EQ(Stack().currentPopup(), a);
  EXPECT_FALSE(Stack().touchBlock->activeSelf()) << "a base popup has shown at once";

  // A second popup goes in front; a second show of a cached one takes no frame.
  KeptB* b = nullptr;
  Stack().Show<KeptB>({}, [&](KeptB* popup) { b = popup; });
  for (int i = 0; i < 30 && !b; ++i) Frames(1);
  EXPECT_EQ(Stack().currentPopup(), b);
  Stack().Show<KeptA>();
  EXPECT_EQ(Stack().currentPopup(), a) << "shown again: moved to the front";
  EXPECT_TRUE(Stack().IsShow("KeptA"));
  EXPECT_TRUE(Stack().IsShow<KeptB>());

  Stack().HideAll();
  EXPECT_EQ(Stack().currentPopup(), nullptr);
  EXPECT_FALSE(Stack().IsShow<KeptA>());
  EXPECT_EQ(Stack().Get<KeptA>(), a) << "kept in the cache";
}

TEST_F(PopupStack, TwoRequestsBeforeTheArchiveAnswersMeetOneInstance) {
  std::vector<KeptA*> got;
  Stack().Get<KeptA>([&](KeptA* p) { got.push_back(p); });
  Stack().Get<KeptA>([&](KeptA* p) { got.push_back(p); });
  Frames(30);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(Stack().gameObject()->GetComponentsInChildren<KeptA>(true).size(), 1u);
  EXPECT_FALSE(got[0]->gameObject()->activeSelf()) << "got, not shown: the popup waits in the cache";
  EXPECT_FALSE(Stack().touchBlock->activeSelf()) << "and the screen is not left blocked";
}

TEST_F(PopupStack, AMissingTemplateLogsLowersTheBlockAndCallsNothing) {
  struct Case {
    const char* cls;
    const char* line;
  };
  for (const Case c : {Case{"NotInAnyArchive", "Popup is null - strClass_: NotInAnyArchive"},
                       Case{"Hollow", "Popup Hollow has no component Hollow on its root"}}) {
    SCOPED_TRACE(c.cls);
    bool called = false;
    Stack().SetTouchBlock(true);
    Stack().Show(c.cls, [&] { called = true; });
    Frames(30);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log->Contains(c.line));
    EXPECT_FALSE(Stack().touchBlock->activeSelf()) << "nothing will show, so nothing else would lower it";
    EXPECT_EQ(Stack().currentPopup(), nullptr);
  }
  EXPECT_EQ(Stack().dicPopups.count("Hollow"), 0u);
}

TEST_F(PopupStack, AReplacedPopupComesBackWhenTheReplacingOneHides) {
  KeptA* a = Load<KeptA>();
  KeptB* b = Load<KeptB>();
  KeptC* c = Load<KeptC>();
  ASSERT_TRUE(a && b && c);
  Stack().Show<KeptA>();
  Stack().Show<KeptB>("KeptA");
  EXPECT_FALSE(a->gameObject()->activeSelf()) << "the replaced popup hid";
  EXPECT_EQ(b->prePopupName, "KeptA");
  Stack().Show<KeptC>("KeptB");
  EXPECT_EQ(Stack().currentPopup(), c);

  // Back along the chain, one popup per hide, each in one step.
  c->Hide();
  EXPECT_FALSE(c->gameObject()->activeSelf());
  EXPECT_EQ(Stack().currentPopup(), b);
  EXPECT_TRUE(b->bNowShow);
  b->Hide();
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(Stack().currentPopup(), a);
  a->Hide();
  EXPECT_EQ(Stack().currentPopup(), nullptr);
  EXPECT_FALSE(Stack().touchBlock->activeSelf());

  // A hide of a popup that is not showing does nothing, not even to the block.
  int hidden = 0;
  a->delegateOnHideComplete = [&] { ++hidden; };
  a->Hide();
  EXPECT_EQ(hidden, 0);
  EXPECT_FALSE(Stack().touchBlock->activeSelf());
}

TEST_F(PopupStack, TheDimmingStepIsFixedByTheFirstFrameAndEndsExactlyOnTheTarget) {
  struct Case {
    double firstFrame;  // seconds of the frame in which the fade starts
    bool show;
    float step;  // per frame
    int frames;  // frames that add a step, the last one included
  };
  const float target = GameConfig::Instance().blackCoverDefaultAlpha;  // 0.8
  for (const Case c : {Case{1.0 / 60, true, 0.05f, 16}, Case{1.0 / 30, true, 0.1f, 8},
                       Case{1.0 / 60, false, -4.0f / 60, 12}}) {
    SCOPED_TRACE(::testing::Message() << "first frame " << c.firstFrame << (c.show ? " show" : " hide"));
    KeptA* a = Load<KeptA>();
    ASSERT_NE(a, nullptr);
    a->SetBlockingBgAlphaImmediately(c.show ? 0.3f : target);  // a show starts from its start value
    Clock().SetStep(c.firstFrame);
    Frames(1);
    if (c.show)
      a->Show();
    else
      a->BlackBgCrossFadeAlpha(false, true);
    // Later frames of another length change nothing: the step was fixed.
    Clock().SetStep(1.0 / 90);
    const float start = c.show ? 0.0f : target, end = c.show ? target : 0.0f;
    for (int k = 1; k < c.frames; ++k) {
      EXPECT_NEAR(Dim(a), start + c.step * static_cast<float>(k), 1e-5) << "step " << k;
      EXPECT_NE(Dim(a), end);
      Frames(1);
    }
    EXPECT_EQ(Dim(a), end) << "the last frame sets exactly the target";
    Frames(3);
    EXPECT_EQ(Dim(a), end) << "and the fade has stopped";
    EXPECT_EQ(a->IsBlockBgFadeOut(), !c.show);
    a->HideImmediately();
    Clock().SetStep(1.0 / 60);
  }
}

TEST_F(PopupStack, SettingTheDimmingAtOnceStopsARunningFade) {
  KeptA* a = Load<KeptA>();
  ASSERT_NE(a, nullptr);
  a->Show();
  Frames(3);
  a->SetBlockingBgAlphaImmediately(0.5f);
  Frames(20);
  EXPECT_EQ(Dim(a), 0.5f);
}

TEST_F(PopupStack, TheBackKeyIsUsedOnceAFrameAcrossAManagerAndAPopup) {
  auto* keyManager = Stack().gameObject()->AddComponent<BackKeyManager>();
  SelfHandling* own = Load<SelfHandling>();
  KeptA* a = Load<KeptA>();
  ASSERT_TRUE(own && a);
  Stack().Show<SelfHandling>();
  Stack().Show<KeptA>();

  // The manager hides the popup on top; the popup below, now current, must not act on the same
  // press.
  PressBack();
  Frames(1);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(Stack().currentPopup(), own);
  EXPECT_EQ(own->closes, 0);
  EXPECT_TRUE(AbstractPopup::isBackButtonConsumed());
  Frames(1);
  EXPECT_FALSE(AbstractPopup::isBackButtonConsumed()) << "consumed for one frame only";

  // Next press: the manager hides it too (it accepts the key), its own handler stays idle.
  PressBack();
  Frames(1);
  EXPECT_EQ(Stack().currentPopup(), nullptr);
  EXPECT_EQ(own->closes, 0);
  EXPECT_EQ(keyManager->ownActions, 0);

  // With no popup the manager acts itself; a popup that refuses the key stops it, unconsumed.
  PressBack();
  Frames(1);
  EXPECT_EQ(keyManager->ownActions, 1);
  Refusing* r = Load<Refusing>();
  ASSERT_NE(r, nullptr);
  Stack().Show<Refusing>();
  PressBack();
  Frames(1);
  EXPECT_TRUE(r->gameObject()->activeSelf());
  EXPECT_EQ(keyManager->ownActions, 1);
  EXPECT_FALSE(AbstractPopup::isBackButtonConsumed());
}

TEST_F(PopupStack, ABackKeyOnEveryFrameHidesOnePopupPerFrame) {
  Stack().gameObject()->AddComponent<BackKeyManager>();
  KeptA* a = Load<KeptA>();
  KeptB* b = Load<KeptB>();
  ASSERT_TRUE(a && b);
  Stack().Show<KeptA>();
  Stack().Show<KeptB>();
  PressBack();
  Frames(1);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_FALSE(b->gameObject()->activeSelf());
  PressBack();
  Frames(1);
  EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(PopupStack, AnAnimatorPopupKeepsTheBlockUpWhileItsStatesPlay) {
  Animated* p = Load<Animated>();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->animatorRoot, nullptr);
  int shown = 0, hidden = 0;
  p->delegateOnShowComplete = [&] { ++shown; };
  Stack().Show<Animated>();
  EXPECT_TRUE(Stack().touchBlock->activeSelf());
  Frames(15);  // 0.25 s of the show state
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(Stack().touchBlock->activeSelf());
  Frames(2);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(Stack().touchBlock->activeSelf());
  EXPECT_EQ(p->animatorRoot->GetCurrentStateInfo().name, AnimatorPopup::STATE_IDLE);

  p->delegateOnHideComplete = [&] { ++hidden; };
  p->Hide();
  EXPECT_FALSE(p->bNowShow);
  EXPECT_TRUE(p->gameObject()->activeSelf()) << "still playing its hide";
  EXPECT_TRUE(Stack().touchBlock->activeSelf());
  EXPECT_EQ(Stack().currentPopup(), p);
  EXPECT_FALSE(Stack().IsCurrentPopupShowing());
  Frames(14);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_FALSE(Stack().touchBlock->activeSelf());
}

TEST_F(PopupStack, APopupDestroyedAfterUseLeavesTheCacheAndReleasesItsArchive) {
  OneShot* first = Load<OneShot>();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Open("popups"));
  Stack().Show<OneShot>();
  EXPECT_TRUE(Stack().IsShow<OneShot>());
  Engine::Ref<OneShot> ref = first;
  first->Hide();
  EXPECT_FALSE(Stack().IsShow<OneShot>());
  EXPECT_EQ(Stack().dicPopups.count("OneShot"), 0u);
  Frames(1);
  EXPECT_FALSE(ref) << "destroyed at the end of the frame";
  EXPECT_FALSE(Open("popups")) << "its template was the archive's last asset in use";

  // The next show loads and makes it again.
  OneShot* second = nullptr;
  Stack().Show<OneShot>({}, [&](OneShot* p) { second = p; });
  for (int i = 0; i < 30 && !second; ++i) Frames(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(OneShot::awakes, 2);
  EXPECT_TRUE(Stack().IsShow<OneShot>());
}

TEST_F(PopupStack, APopupReplacedByAnotherIsMadeAgainWhenItWasDestroyedAfterUse) {
  ASSERT_NE(Load<OneShot>(), nullptr);
  ASSERT_NE(Load<KeptB>(), nullptr);
  Stack().Show<OneShot>();
  Stack().Show<KeptB>("OneShot");
  Frames(1);
  EXPECT_EQ(Stack().dicPopups.count("OneShot"), 0u) << "hidden by the replacement: gone";
  Stack().Get<KeptB>()->Hide();
  for (int i = 0; i < 30 && !Stack().IsShow<OneShot>(); ++i) Frames(1);
  EXPECT_TRUE(Stack().IsShow<OneShot>());
  EXPECT_FALSE(Stack().IsShow<KeptB>());
  EXPECT_EQ(OneShot::awakes, 2);
}

TEST_F(PopupStack, PreloadReadsTheTemplateWithoutMakingAPopup) {
  bool done = false;
  Stack().PreloadAsync<KeptC>([&] { done = true; });
  Frames(30);
  EXPECT_TRUE(done);
  EXPECT_TRUE(Open("popups"));
  EXPECT_EQ(Stack().Get<KeptC>(), nullptr);
  EXPECT_TRUE(Stack().gameObject()->GetComponentsInChildren<KeptC>(true).empty());
}

TEST_F(PopupStack, ASceneChangeTakesItsPopupsAndReleasesTheirTemplates) {
  ASSERT_NE(Load<KeptA>(), nullptr);
  ASSERT_NE(Load<OneShot>(), nullptr);
  Stack().Show<KeptA>();
  Stack().Show<OneShot>();
  EXPECT_TRUE(Open("popups"));
  OpenScene("Other");
  Frames(1);
  EXPECT_TRUE(Stack().dicPopups.empty()) << "the new scene's stack starts empty";
  EXPECT_EQ(Stack().currentPopup(), nullptr);
  EXPECT_FALSE(Open("popups")) << "a kept popup's template goes with its scene too";
  // The new scene loads its own.
  EXPECT_NE(Load<KeptA>(), nullptr);
}

}  // namespace
}  // namespace WenloSoft::Testing
