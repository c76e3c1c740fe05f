// The component lifecycle order, checked with a probe that records every hook.
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace Engine {
namespace {

using Probes::Probe;
using Probes::ProbeLog;
using Log_ = std::vector<std::string>;

// Runs objects that carry a recording probe through real frames and compares the hooks that ran
// with the expected order. Each test builds a small tree or scene, drops the set-up lines with
// Take, makes one kind of change, calls Tick, and reads the log again. Because Take empties the
// log, an expectation covers only what happened since the previous Take. The app belongs to the
// fixture, so each test gets its own, while the log is reached through a free function and has to
// be cleared in SetUp.
struct Lifecycle : ::testing::Test {
  ScopedApp app;
  void SetUp() override {
    Probes::RegisterProbe();
    ProbeLog().clear();
  }
  // The log since the last call, without Update/LateUpdate lines unless asked.
  Log_ Take(bool withUpdates = false) {
    Log_ out;
    // Both searches are needed: "a.LateUpdate" does not contain ".Update", since the dot stands
    // before "Late".
    for (auto& l : ProbeLog())
      if (withUpdates || (l.find(".Update") == std::string::npos && l.find(".LateUpdate") == std::string::npos))
        out.push_back(l);
    // Update lines that were filtered out are dropped here too, so a later Take(true) cannot bring
    // them back.
    ProbeLog().clear();
    return out;
  }
};

TEST_F(Lifecycle, CreateStartUpdateDestroy) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Probe>();
  EXPECT_EQ(Take(), (Log_{"a.Awake", "a.OnEnable"})) << "awake and enable when created";
  app->Tick();
  EXPECT_EQ(Take(true), (Log_{"a.Start", "a.Update", "a.LateUpdate"})) << "Start before the first Update";
  app->Tick();
  EXPECT_EQ(Take(true), (Log_{"a.Update", "a.LateUpdate"}));
  // Destroy only marks the object, so the pointer can still be asked about its state until the
  // next Tick, which also gives the object one last Update and LateUpdate.
  GameObject::Destroy(a);
  EXPECT_TRUE(a->IsDestroyed());
  EXPECT_EQ(Take(), Log_{}) << "destruction waits for the end of the frame";
  app->Tick();
  EXPECT_EQ(Take(true), (Log_{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(Scenes().ObjectCount(), 0u);
}

TEST_F(Lifecycle, ActivationOrderParentsFirstDisableReverse) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root);
  GameObject* grandchild = GameObject::Create("grand", child);
  for (GameObject* o : {root, child, grandchild}) o->AddComponent<Probe>();
  Take();
  root->SetActive(false);
  EXPECT_EQ(Take(), (Log_{"grand.OnDisable", "child.OnDisable", "root.OnDisable"}));
  root->SetActive(true);
  EXPECT_EQ(Take(), (Log_{"root.OnEnable", "child.OnEnable", "grand.OnEnable"}));
  child->SetActive(false);
  root->SetActive(false);
  root->SetActive(true);
  // The first two lines come from switching the child off. Switching the root off then reports the
  // root alone, because the two below it are already disabled.
  EXPECT_EQ(Take(), (Log_{"grand.OnDisable", "child.OnDisable", "root.OnDisable", "root.OnEnable"}))
      << "an inactive child stays disabled under a re-enabled parent";
  GameObject::Destroy(root);
  app->Tick();
  // This is the first Tick, so the root still gets its Start before it goes. The other two are
  // inactive: they neither start nor get a second OnDisable, but they were awake and so still get
  // OnDestroy.
  EXPECT_EQ(Take(), (Log_{"root.Start", "root.OnDisable", "grand.OnDestroy", "child.OnDestroy", "root.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyRunsChildrenFirstAndComponentsInReverse) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root);
  // The tag replaces the object's name in the log, which tells two probes on one object apart. It
  // is set after AddComponent has already logged Awake and OnEnable.
  root->AddComponent<Probe>()->tag = "r1";
  root->AddComponent<Probe>()->tag = "r2";
  child->AddComponent<Probe>()->tag = "c";
  app->Tick();
  Take();
  GameObject::Destroy(root);
  app->Tick();
  // Two passes over the tree: all three OnDisable calls finish before the first OnDestroy, and
  // both passes use the same order.
  EXPECT_EQ(Take(), (Log_{"c.OnDisable", "r2.OnDisable", "r1.OnDisable", "c.OnDestroy", "r2.OnDestroy", "r1.OnDestroy"}));
}

TEST_F(Lifecycle, ComponentsEnabledDuringAFrameStartInTheNext) {
  GameObject* a = GameObject::Create("a");
  Probe* p = a->AddComponent<Probe>();
  GameObject* late = nullptr;
  p->onHook = [&](Probe&, const char* hook) {
    // Without the check on late, each further Update would create another object and the second
    // frame's log would not match.
    if (std::string(hook) == "Update" && !late) {
      late = GameObject::Create("late");
      late->AddComponent<Probe>();
    }
  };
  Take();
  app->Tick();
  EXPECT_EQ(Take(true), (Log_{"a.Start", "a.Update", "late.Awake", "late.OnEnable", "a.LateUpdate"}))
      << "a component made during Update is neither started nor updated in that frame";
  app->Tick();
  // Start, Update and LateUpdate are separate passes over the components: late starts before a
  // updates, although a comes first in the list.
  EXPECT_EQ(Take(true), (Log_{"late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndStartsOnlyWhenEnabled) {
  GameObject* a = GameObject::Create("a");
  Probe* p = a->AddComponent<Probe>();
  p->SetEnabled(false);
  Take();
  app->RunFrames(2);
  EXPECT_EQ(Take(true), Log_{});
  p->SetEnabled(true);
  app->Tick();
  // Start was held back during the two disabled frames, not lost, and comes after OnEnable.
  EXPECT_EQ(Take(true), (Log_{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, TreeEditsDuringTheWalkAreSafe) {
  // Each probe destroys, deactivates or moves others while Update walks the list.
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* c = GameObject::Create("c");
  GameObject* d = GameObject::Create("d", c);
  for (GameObject* o : {a, b, c, d}) o->AddComponent<Probe>();
  app->Tick();
  Take();
  // a was created first, so its Update runs before the others are reached and the edits hit a walk
  // that is still under way.
  a->GetComponent<Probe>()->onHook = [&](Probe&, const char* hook) {
    if (std::string(hook) != "Update") return;
    b->SetActive(false);          // b is later in the list: not updated this frame
    d->SetParent(a);              // moved mid-walk
    GameObject::Destroy(c);       // destroyed: stays until the end of the frame
    a->AddComponent<Probe>()->tag = "a2";
  };
  app->Tick();
  Log_ log = Take(true);
  auto has = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) != log.end(); };
  EXPECT_FALSE(has("b.Update"));
  EXPECT_TRUE(has("b.OnDisable"));
  EXPECT_TRUE(has("c.Update")) << "a destroyed object runs until the end of its frame";
  EXPECT_TRUE(has("c.OnDestroy"));
  EXPECT_FALSE(has("d.OnDestroy")) << "d was moved out of c before c went";
  EXPECT_FALSE(has("a2.Update"));
  EXPECT_EQ(d->parent(), a);
  // a, b and d remain; the inactive b still counts.
  EXPECT_EQ(Scenes().ObjectCount(), 3u);
}

TEST_F(Lifecycle, MovingUnderAnInactiveParentDisablesAndBackEnables) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  GameObject* item = GameObject::Create("item");
  // The leaf gets its probe before the item does, so the orders expected below follow the tree and
  // not the order in which components were added.
  GameObject::Create("leaf", item)->AddComponent<Probe>();
  item->AddComponent<Probe>();
  Take();
  item->SetParent(hidden);
  EXPECT_EQ(Take(), (Log_{"leaf.OnDisable", "item.OnDisable"})) << "children first (reverse)";
  item->SetParent(nullptr);
  EXPECT_EQ(Take(), (Log_{"item.OnEnable", "leaf.OnEnable"})) << "parents first";
}

TEST_F(Lifecycle, ASceneObjectCanReplaceItsOwnSceneFromUpdate) {
  Scenes().RegisterScene("A", [] {
    GameObject::Create("a")->AddComponent<Probe>()->onHook = [](Probe&, const char* hook) {
      if (std::string(hook) == "Update") Scenes().LoadScene("B");
    };
  });
  Scenes().RegisterScene("B", [] { GameObject::Create("b")->AddComponent<Probe>(); });
  Scenes().LoadScene("A");
  // This frame only brings scene A in: a wakes, but its Start waits for the next Tick.
  app->Tick();
  Take();
  app->Tick();  // a starts, its Update asks for B: a goes at the end of this frame, b wakes after
  EXPECT_EQ(Take(true), (Log_{"a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}));
  EXPECT_EQ(Scenes().activeSceneName(), "B");
  app->Tick();
  EXPECT_EQ(Take(true), (Log_{"b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTwiceAndDestroyInsideOnDestroyAreHarmless) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->AddComponent<Probe>()->onHook = [&](Probe&, const char* hook) {
    // b is marked while the end-of-frame destruction is already running, so that work has to pick
    // up objects added during it.
    if (std::string(hook) == "OnDestroy") GameObject::Destroy(b);
  };
  b->AddComponent<Probe>();
  GameObject::Destroy(a);
  GameObject::Destroy(a);
  app->Tick();
  Log_ log = Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnDestroy"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b.OnDestroy"), 1) << "destroyed in the same end of frame";
  EXPECT_EQ(Scenes().ObjectCount(), 0u);
}

TEST_F(Lifecycle, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  LogCapture capture;
  GameObject* bad = GameObject::Create("bad");
  bad->AddComponent<Probe>()->onHook = [](Probe&, const char* hook) {
    if (std::string(hook) == "Update") throw std::runtime_error("broken");
  };
  GameObject::Create("good")->AddComponent<Probe>();
  Take();
  app->Tick();
  Log_ log = Take(true);
  EXPECT_NE(std::find(log.begin(), log.end(), "good.Update"), log.end());
  EXPECT_TRUE(capture.Contains("Update of bad: broken"));
}

TEST_F(Lifecycle, DestroyingAComponentAloneKeepsItsObject) {
  GameObject* a = GameObject::Create("a");
  Probe* p = a->AddComponent<Probe>();
  // The check after the Tick goes through the Ref, since p must not be used once the component is
  // destroyed.
  Ref<Probe> ref(p);
  GameObject::Destroy(p);
  app->Tick();
  EXPECT_FALSE(ref) << "the Ref sees the component gone";
  EXPECT_EQ(a->components().size(), 0u);
  EXPECT_FALSE(a->IsDestroyed());
}

// Counts once at the start and once after each wait. The loop has no end of its own, and the int
// behind n must outlive the routine.
Routine CountFrames(int* n) {
  for (;;) {
    ++*n;
    co_await WaitSeconds(0.5);
  }
}

TEST_F(Lifecycle, RoutinesEndWithTheirHostObject) {
  GameObject* host = GameObject::Create("host");
  GameObject* child = GameObject::Create("child", host);
  int hostTicks = 0, childTicks = 0;
  host->StartRoutine(CountFrames(&hostTicks));
  child->StartRoutine(CountFrames(&childTicks));
  app->RunFrames(40);  // 0.66 s: the second run came at 0.5 s
  EXPECT_EQ(hostTicks, 2);
  GameObject::Destroy(host);  // mid-wait
  // Another 100 frames are about 1.67 s, enough for three more counts (at 1.0, 1.5 and 2.0 s) if
  // the routine were still alive.
  app->RunFrames(100);
  EXPECT_EQ(hostTicks, 2);
  EXPECT_EQ(childTicks, 2);
  EXPECT_EQ(app->GetRoutines().Count(), 0u);
}

TEST_F(Lifecycle, InstantiateWakesTheWholeCopyBeforeEnablingIt) {
  GameObject* original = GameObject::Create("orig");
  GameObject* child = GameObject::Create("kid", original);
  original->AddComponent<Probe>()->value = 7;
  child->AddComponent<Probe>()->SetEnabled(false);
  child->SetActive(false);
  Take();
  GameObject* copy = GameObject::Instantiate(*original);
  copy->SetName("copy");
  // The lines say "orig" although this is the copy: its hooks ran inside Instantiate, before
  // SetName.
  EXPECT_EQ(Take(), (Log_{"orig.Awake", "kid.Awake", "orig.OnEnable"}))
      << "every Awake of the copy before its OnEnables; the inactive child only wakes";
  EXPECT_EQ(copy->GetComponent<Probe>()->value, 7) << "serialized values are copied";
  GameObject* copyKid = copy->FindChild("kid");
  ASSERT_NE(copyKid, nullptr);
  EXPECT_FALSE(copyKid->activeSelf());
  EXPECT_FALSE(copyKid->GetComponent<Probe>()->enabled());
  EXPECT_EQ(copy->GetComponentsInChildren<Probe>().size(), 1u) << "inactive objects are skipped";
  EXPECT_EQ(copy->GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(copy->GetComponentInChildren<Probe>(true), copy->GetComponent<Probe>()) << "the object itself first";
}

}  // namespace
}  // namespace Engine
