// Frame cost of the engine loop under the manual clock, with a count of heap allocations per
// frame (operator new is counted for the whole process while a frame runs).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/scene/SceneManager.h"

// g++ 12 warns (falsely) when a replaced operator delete frees what the replaced new returned.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
bool g_counting = false;
}  // namespace

void* operator new(std::size_t size) {
  if (g_counting) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace Engine {
namespace {

// Moves its object a little every frame: a typical small per-frame component.
class Mover : public Component {
 public:
  float phase = 0;

 protected:
  void Update() override {
    phase += 0.01f;
    Vector2 p = rectTransform().anchoredPosition();
    rectTransform().SetAnchoredPosition({p.x + (phase > 1 ? -1.0f : 1.0f), p.y});
    if (phase > 2) phase = 0;
  }
};

Routine EveryFrame(int* counter) {
  for (;;) {
    ++*counter;
    co_await WaitFrames(1);
  }
}

Routine EveryHalfSecond(int* counter) {
  for (;;) {
    ++*counter;
    co_await WaitSeconds(0.5);
  }
}

void Populate(int objects, int routines, int* counter) {
  GameObject* root = GameObject::Create("Canvas");
  GameObject* group = nullptr;
  for (int i = 0; i < objects; ++i) {
    if (i % 100 == 0) group = GameObject::Create("Group", root);
    GameObject* o = GameObject::Create("Item", group);
    o->AddComponent<Mover>();
    if (i < routines) o->StartRoutine(i % 2 ? EveryFrame(counter) : EveryHalfSecond(counter));
  }
}

void BM_Frame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  ScopedApp app;
  int counter = 0;
  Populate(objects, routines, &counter);
  app->RunFrames(3);  // every Start done, buffers at their working size
  long frames = 0;
  g_allocations = 0;
  for (auto _ : state) {
    g_counting = true;
    app->Tick();
    g_counting = false;
    ++frames;
  }
  benchmark::DoNotOptimize(counter);
  state.counters["allocs/frame"] = static_cast<double>(g_allocations.load()) / static_cast<double>(frames);
  state.counters["update_us"] = app->profile().update;
  state.counters["routines_us"] = app->profile().routines;
  state.counters["objects"] = objects;
  state.counters["routines"] = routines;
}
BENCHMARK(BM_Frame)->Args({10000, 1000})->Args({0, 0})->Unit(benchmark::kMicrosecond);

// Starting and ending a routine (the per-call cost of a delayed action).
void BM_StartRoutine(benchmark::State& state) {
  ScopedApp app;
  int host = 0;
  int counter = 0;
  for (auto _ : state) {
    auto h = app->GetRoutines().Start(EveryFrame(&counter), &host);
    app->GetRoutines().Stop(h);
  }
  app->Tick();
}
BENCHMARK(BM_StartRoutine);

}  // namespace
}  // namespace Engine
