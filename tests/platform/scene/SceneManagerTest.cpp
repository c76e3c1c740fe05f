// Scenes: replacing, held-back async activation with its progress, kept objects, path lookup.
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Log.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"

namespace Engine {
namespace {

using Probes::Probe;
using Probes::ProbeLog;

// Offers two documents of different form: one lists several roots under "roots", the other is a
// single object that becomes the one root of its scene.
struct Scenes_ : ::testing::Test {
  ScopedApp app;
  std::shared_ptr<MemoryPrefabSource> source = std::make_shared<MemoryPrefabSource>();
  void SetUp() override {
    Probes::RegisterProbe();
    // ProbeLog is a static vector shared by the tests of the process, so entries from an earlier
    // test would otherwise remain.
    ProbeLog().clear();
    Scenes().SetPrefabSource(source);
    source->Add("01_Title", R"({"roots":[{"name":"Canvas","components":[{"type":"Probe","tag":"title"}],
                                   "children":[{"name":"InitScreen"}]},{"name":"Other"}]})");
    source->Add("02_Lobby", R"({"name":"Canvas","components":[{"type":"Probe","tag":"lobby"}]})");
  }
};

TEST_F(Scenes_, LoadSceneReplacesAtTheEndOfTheFrame) {
  ASSERT_TRUE(Scenes().LoadScene("01_Title"));
  // LoadScene has only queued the change; the name stays empty until the frame has run.
  EXPECT_EQ(Scenes().activeSceneName(), "");
  app->Tick();
  EXPECT_EQ(Scenes().activeSceneName(), "01_Title");
  EXPECT_EQ(Scenes().activeScene().rootCount(), 2);
  std::vector<std::string> loaded;
  // Registered after the first load, so it hears of the second alone.
  Scenes().AddSceneLoadedListener([&](const std::string& n) { loaded.push_back(n); });
  ProbeLog().clear();
  Scenes().LoadScene("02_Lobby");
  app->Tick();
  EXPECT_EQ(loaded, std::vector<std::string>{"02_Lobby"});
  auto& log = ProbeLog();
  // A name that isn't in the log gets the position log.size(), behind all real entries, so a
  // missing title.OnDestroy fails the comparison below.
  auto pos = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
  EXPECT_LT(pos("title.OnDestroy"), pos("lobby.Awake")) << "the old scene goes before the new one wakes";
  LogCapture capture;
  // An unknown scene is refused at once, without waiting for the frame, and leaves nothing queued:
  // the lobby is still active after the next Tick.
  EXPECT_FALSE(Scenes().LoadScene("99_Nowhere"));
  EXPECT_TRUE(capture.Contains("Scene \"99_Nowhere\" cannot be loaded"));
  app->Tick();
  EXPECT_EQ(Scenes().activeSceneName(), "02_Lobby");
}

TEST_F(Scenes_, AsyncLoadHoldsActivationAtProgress09) {
  Scenes().LoadScene("01_Title");
  app->Tick();
  auto op = Scenes().LoadSceneAsync("02_Lobby");
  op->SetAllowSceneActivation(false);
  int completed = 0;
  // The counter tells a callback that ran twice from one that ran once, which a flag could not.
  op->OnCompleted([&] { ++completed; });
  EXPECT_EQ(op->progress(), 0);
  app->Tick();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  app->RunFrames(30);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f) << "held back until allowed";
  EXPECT_EQ(Scenes().activeSceneName(), "01_Title");
  // Allowing activation changes nothing by itself; the next frame does the replacing, sets
  // progress to 1 and calls the listener.
  op->SetAllowSceneActivation(true);
  app->Tick();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(op->progress(), 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Scenes().activeSceneName(), "02_Lobby");
  app->Tick();
  EXPECT_EQ(completed, 1);

  // A failed async load still returns an operation and ends it as both done and failed, so code
  // waiting for isDone() isn't left hanging.
  auto missing = Scenes().LoadSceneAsync("nope");
  app->Tick();
  EXPECT_TRUE(missing->isDone());
  EXPECT_TRUE(missing->failed());
  EXPECT_EQ(Scenes().activeSceneName(), "02_Lobby");
}

// The game's scene change: on a kept host, wait for 0.9, wait a second, allow activation.
Routine ChangeScene(std::string name, std::vector<long long>* frames, Application* a) {
  // Runs as a coroutine: what frames and a point to must outlive it, whereas name is a copy held
  // in its own frame.
  co_await WaitFrames(1);
  auto op = Scenes().LoadSceneAsync(name);
  op->SetAllowSceneActivation(false);
  // The wait condition captures a plain pointer; op stays in the coroutine's frame during the wait
  // and keeps the operation alive.
  SceneLoadOperation* o = op.get();
  // Testing isDone() as well lets the wait end when the load fails.
  co_await WaitUntil([o] { return o->progress() >= 0.9f || o->isDone(); });
  frames->push_back(a->GetTime().frameCount());
  co_await WaitSeconds(1);
  op->SetAllowSceneActivation(true);
  co_await op;
  frames->push_back(a->GetTime().frameCount());
}

TEST_F(Scenes_, KeptHostCarriesARoutineAcrossTheChange) {
  Scenes().LoadScene("01_Title");
  app->Tick();
  GameObject* persistent = GameObject::Create("ObjectPoolManager");
  // Marks the host to survive the scene change; its routine runs on the host and would otherwise
  // end with the old scene.
  GameObject::DontDestroyOnLoad(persistent);
  GameObject* sceneObject = Scenes().FindPath("InitScreen");
  ASSERT_NE(sceneObject, nullptr);
  int sceneTicks = 0;
  // The counter is passed as a parameter, not captured: parameters are stored in the coroutine's
  // frame, while the closure is a temporary that is gone after this statement.
  sceneObject->StartRoutine([](int* n) -> Routine {
    for (;;) {
      ++*n;
      co_await WaitFrames(1);
    }
  }(&sceneTicks));
  std::vector<long long> frames;
  long long start = app->GetTime().frameCount();
  persistent->StartRoutine(ChangeScene("02_Lobby", &frames, &app.get()));
  // The limit of 200 frames makes a routine that gets stuck fail the test instead of hanging it.
  for (int i = 0; i < 200 && frames.size() < 2; ++i) app->Tick();
  ASSERT_EQ(frames.size(), 2u);
  // frame start+1: the load begins; start+2: progress 0.9, seen in start+3's routine phase;
  // 60 frames later activation is allowed and the scene replaces in that frame's end phase;
  // the routine sees it done in the next frame.
  EXPECT_EQ(frames[0], start + 3);
  EXPECT_EQ(frames[1], start + 3 + 60 + 1);
  EXPECT_EQ(Scenes().activeSceneName(), "02_Lobby");
  EXPECT_EQ(Scenes().FindPath("ObjectPoolManager"), persistent) << "kept objects survive";
  int ticksAtChange = sceneTicks;
  app->RunFrames(5);
  EXPECT_EQ(sceneTicks, ticksAtChange) << "the old scene's routine ended with its object";
}

TEST_F(Scenes_, FindPathPrefersTheFirstActiveMatch) {
  GameObject* a1 = GameObject::Create("Popup");
  GameObject* b1 = GameObject::Create("_btnClose", a1);
  GameObject* a2 = GameObject::Create("Popup");
  GameObject* b2 = GameObject::Create("_btnClose", a2);
  GameObject* deep = GameObject::Create("Holder");
  GameObject* a3 = GameObject::Create("Popup", deep);
  GameObject::Create("_btnClose", a3);
  a1->SetActive(false);
  // The Popup under Holder also matches and is active, but the second root's match comes earlier
  // in the order.
  EXPECT_EQ(Scenes().FindPath("Popup/_btnClose"), b2);
  a2->SetActive(false);
  deep->SetActive(false);
  EXPECT_EQ(Scenes().FindPath("Popup/_btnClose"), b1) << "no active match: the first match at all";
  a2->SetActive(true);
  EXPECT_EQ(Scenes().FindPath("Popup/_btnClose"), b2);
  // Holder is inactive here, so the longer path is found through the fallback to inactive matches.
  EXPECT_EQ(Scenes().FindPath("Holder/Popup/_btnClose")->parent(), a3);
  EXPECT_EQ(Scenes().FindPath("Popup/missing"), nullptr);
  EXPECT_EQ(Scenes().FindPath(""), nullptr);
  EXPECT_EQ(a1->FindChild("_btnClose"), b1);
  // FindChild accepts a path as well, relative to the object, and searches below an inactive one.
  EXPECT_EQ(deep->FindChild("Popup/_btnClose")->parent(), a3);
}

TEST_F(Scenes_, SiblingOrderEdits) {
  GameObject* p = GameObject::Create("p");
  GameObject* a = GameObject::Create("a", p);
  GameObject* b = GameObject::Create("b", p);
  GameObject* c = GameObject::Create("c", p);
  c->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), c);
  EXPECT_EQ(p->GetChild(1), a);
  // An index past the end is clamped to the last place, so c, a, b becomes c, b, a and b moves up
  // to index 1.
  a->SetSiblingIndex(99);
  EXPECT_EQ(p->GetChild(2), a);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  EXPECT_EQ(p->GetChild(3), nullptr);
}

}  // namespace
}  // namespace Engine
