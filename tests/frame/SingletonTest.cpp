// Plain and scene singletons, the object pool and the parking place.
#include <gtest/gtest.h>

#include <thread>

#include "FrameFixture.h"
#include "frame/ObjectPoolManager.h"
#include "frame/WLObjectPool.h"
#include "frame/WLSceneSingleton.h"
#include "frame/WLSingleton.h"

namespace WenloSoft {
namespace {

using Testing::FrameFixture;

// Checks how long shared objects live and who owns them: a plain singleton, a pool of reusable
// items, a singleton that is a scene component, and a place that keeps objects across scenes. The
// pool tests use the same pool instance, so each clears it before counting. The scene tests count
// wake and teardown calls in static fields and run a frame after destroying something, before they
// check those counts.
struct Counter {
  Counter() { ++made; }
  // Atomic because a second construction could come from the other thread at the same moment, and
  // that is the case the test must count correctly.
  static inline std::atomic<int> made{0};
  int value = 0;
};

TEST(WLSingletonTest, OneObjectEvenWhenFirstUsedFromTwoThreads) {
  Counter* a = nullptr;
  Counter* b = nullptr;
  std::thread t1([&] { a = &WLSingleton<Counter>::Instance(); });
  std::thread t2([&] { b = &WLSingleton<Counter>::Instance(); });
  // Both joins come before the comparison, since a and b are written by the threads and may only
  // be read once those have ended.
  t1.join();
  t2.join();
  EXPECT_EQ(a, b);
  EXPECT_EQ(Counter::made.load(), 1);
}

struct PoolItem {
  std::vector<int> values;
};

TEST(WLObjectPoolTest, ReleasingTwiceHoldsTheItemOnce) {
  auto& pool = WLObjectPool<PoolItem>::Instance();
  pool.Clear();
  auto item = pool.Get();
  item->values = {1, 2};
  EXPECT_EQ(pool.use().size(), 1u);
  pool.Release(item);
  // The first release moved the item from the in-use list to the available one. The second must
  // change nothing, or two later Get calls could hand the same object to two users.
  pool.Release(item);
  EXPECT_EQ(pool.available().size(), 1u);
  EXPECT_TRUE(pool.use().empty());
  // The same object comes back, not reset (the user clears it).
  auto again = pool.Get();
  EXPECT_EQ(again, item);
  EXPECT_EQ(again->values.size(), 2u);
  EXPECT_TRUE(pool.available().empty());
  // The only pooled item is already out as again, so this call has nothing to reuse.
  auto fresh = pool.Get();
  EXPECT_NE(fresh, item) << "an exhausted pool makes a new object";
  pool.Release(nullptr);
  EXPECT_TRUE(pool.available().empty()) << "an empty item is never pooled";
  pool.Clear();
}

TEST(WLObjectPoolTest, ReleaseAllRemoveAndClear) {
  auto& pool = WLObjectPool<PoolItem>::Instance();
  pool.Clear();
  auto a = pool.Get(), b = pool.Get(), c = pool.Get();
  pool.ReleaseAll();
  // Shared pointers compare by address, so this checks that the same three objects came back, in
  // the order they were taken.
  EXPECT_EQ(pool.available(), (std::vector<std::shared_ptr<PoolItem>>{a, b, c}));
  EXPECT_TRUE(pool.use().empty());
  pool.Remove(b);
  EXPECT_EQ(pool.available(), (std::vector<std::shared_ptr<PoolItem>>{a, c}));
  // The available list is a, c here, so Get takes a from the front and leaves c. The Remove that
  // follows finds a only among the items in use.
  auto got = pool.Get();
  EXPECT_EQ(got, a) << "first available first";
  pool.Remove(got);
  EXPECT_TRUE(pool.use().empty()) << "Remove falls back to the in-use list";
  pool.Clear();
  EXPECT_TRUE(pool.available().empty());
}

struct TestManager : WLSceneSingleton<TestManager> {
  static inline int awakes = 0;
  static inline int terms = 0;
  void WenloAwake() override { ++awakes; }
  void Term() override { ++terms; }
};

struct SceneSingletonTest : FrameFixture {
  void SetUp() override {
    FrameFixture::SetUp();
    // Static counters outlive the fixture, so without this reset a test would start with the
    // counts of the one before.
    TestManager::awakes = 0;
    TestManager::terms = 0;
  }
};

TEST_F(SceneSingletonTest, InstanceWithNoneRegisteredCreatesOneObjectNamedAfterTheClass) {
  size_t before = Engine::Scenes().ObjectCount();
  TestManager* first = TestManager::Instance();
  TestManager* second = TestManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // The count is taken after both Instance calls, so it also shows that the second made no object.
  EXPECT_EQ(Engine::Scenes().ObjectCount(), before + 1);
  EXPECT_EQ(first->gameObject()->name(), "TestManager");
  EXPECT_EQ(TestManager::awakes, 1);
}

TEST_F(SceneSingletonTest, DuplicatesStayUnregisteredAndTheirEndLeavesTheInstance) {
  TestManager* instance = TestManager::Instance();
  Engine::GameObject* other = Engine::GameObject::Create("Other");
  // Adding a second component succeeds; it is just not registered. Its WenloAwake and Term stay
  // uncalled, which keeps awakes at 1 and terms at 0.
  TestManager* duplicate = other->AddComponent<TestManager>();
  EXPECT_NE(duplicate, instance);
  EXPECT_EQ(TestManager::Instance(), instance);
  EXPECT_EQ(TestManager::awakes, 1) << "only the registered one wakes";
  Engine::GameObject::Destroy(other);
  Frames(1);
  EXPECT_EQ(TestManager::InstanceIfAny(), instance);
  EXPECT_EQ(TestManager::terms, 0);
}

TEST_F(SceneSingletonTest, ReleaseAndDestructionEachTearDownOnce) {
  TestManager* instance = TestManager::Instance();
  Engine::GameObject* object = instance->gameObject();
  TestManager::Release();
  EXPECT_FALSE(TestManager::HasInstance());
  EXPECT_TRUE(object->IsDestroyed());
  Frames(1);
  // Release has already dropped the instance and marked its object destroyed. The frame run before
  // this check gives that destruction the chance to call Term again, which would make the count 2.
  EXPECT_EQ(TestManager::terms, 1) << "Release's Term, not a second one from the destruction";

  TestManager* next = TestManager::Instance();
  EXPECT_NE(next, nullptr);
  // This time the object is destroyed directly, without Release. The teardown must still clear the
  // registration and call Term once, taking the count from 1 to 2.
  Engine::GameObject::Destroy(next->gameObject());
  Frames(1);
  EXPECT_FALSE(TestManager::HasInstance());
  EXPECT_EQ(TestManager::terms, 2);
}

TEST_F(SceneSingletonTest, ParkingPlaceKeepsObjectsByNameAcrossSceneChanges) {
  Engine::Scenes().RegisterScene("A", [] {});
  Engine::Scenes().RegisterScene("B", [] {});
  Engine::Scenes().LoadScene("A");
  Frames(1);
  ObjectPoolManager* pool = ObjectPoolManager::Instance();
  Engine::GameObject* item = Engine::GameObject::Create("LobbyItem_1");
  Engine::GameObject* other = Engine::GameObject::Create("LobbyItem_1");
  // A Ref turns false once its object is gone, so it can be tested after the scene change, when
  // the raw pointer other may no longer be used.
  Engine::Ref<Engine::GameObject> otherRef = other;
  pool->Add(item);
  pool->Add(other);  // the name is taken: nothing happens
  EXPECT_EQ(item->parent(), pool->parent());
  EXPECT_FALSE(item->activeInHierarchy()) << "parked objects wait hidden";
  EXPECT_EQ(other->parent(), nullptr);

  Engine::Scenes().LoadScene("B");
  Frames(1);
  EXPECT_FALSE(otherRef) << "the unparked object went with its scene";
  EXPECT_FALSE(item->IsDestroyed());
  EXPECT_TRUE(pool->Find("LobbyItem_1"));
  EXPECT_EQ(pool->Get("LobbyItem_1"), item);
  EXPECT_FALSE(pool->Find("LobbyItem_1")) << "Get takes the object out";
  EXPECT_EQ(pool->Get("LobbyItem_1"), nullptr);
  EXPECT_EQ(pool->Get("missing"), nullptr);
}

}  // namespace
}  // namespace WenloSoft
