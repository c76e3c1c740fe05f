// The generator's shared work pool: nested calls from several steps at once run every item
// exactly once on no more threads than the pool has, a failed item fails its own call only,
// and without a pool ParallelFor still runs every item.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "contentgen/Parallel.h"

namespace Contentgen {
namespace {

TEST(WorkPool, NestedCallsRunEveryItemOnceOnThePoolsThreads) {
  constexpr int kSteps = 5, kItems = 40;
  std::vector<std::atomic<int>> runs(kSteps * kItems);
  std::mutex threadsLock;
  std::set<std::thread::id> threads;
  bool ok;
  {
    WorkPool pool(3);
    ok = ParallelFor(kSteps, 3, [&](int step) {
      // Steps of unequal length, as the generator's are.
      return ParallelFor(kItems - step * 5, 3, [&](int item) {
        runs[static_cast<size_t>(step * kItems + item)]++;
        std::lock_guard<std::mutex> hold(threadsLock);
        threads.insert(std::this_thread::get_id());
        return true;
      });
    });
  }
  EXPECT_TRUE(ok);
  for (int step = 0; step < kSteps; ++step)
    for (int item = 0; item < kItems; ++item)
      EXPECT_EQ(runs[static_cast<size_t>(step * kItems + item)].load(), item < kItems - step * 5 ? 1 : 0)
          << "step " << step << " item " << item;
  EXPECT_LE(threads.size(), 3u);
}

TEST(WorkPool, AFailedItemFailsItsOwnCallOnly) {
  WorkPool pool(4);
  std::atomic<int> done{0};
  std::vector<bool> results(3);
  bool outer = ParallelFor(3, 4, [&](int step) {
    results[static_cast<size_t>(step)] = ParallelFor(10, 4, [&](int item) {
      ++done;
      return !(step == 1 && item == 7);
    });
    return true;
  });
  EXPECT_TRUE(outer);
  EXPECT_EQ(results, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(done.load(), 30) << "a failure stops nothing else";
}

TEST(WorkPool, WithoutAPoolEveryItemStillRuns) {
  std::atomic<int> sum{0};
  EXPECT_TRUE(ParallelFor(100, 4, [&](int i) {
    sum += i;
    return true;
  }));
  EXPECT_EQ(sum.load(), 4950);
  EXPECT_TRUE(ParallelFor(0, 4, [](int) { return false; }));
}

}  // namespace
}  // namespace Contentgen
