// The kill loop of the durability tests (store and player record): forks a writer child that
// commits to a SQLite settings store forever, kills it with SIGKILL at a random moment, reaps it,
// reopens the store and has the test say which generation the reopened store holds. The loop
// fails the test when the store comes back damaged or mixed, older than the last commit the
// writer acknowledged, or older than the previous reopen. Header only; used by
// tests/platform/store and tests/player.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "platform/store/SqliteSettingsStore.h"

namespace Engine::Testing {

struct KillLoop {
  std::string path;           // the store file
  int maxDelayMicros = 3000;  // a kill lands up to this long after the fork (or the first ack)
  int maxKills = 200;
  std::chrono::seconds timeLimit{40};
  // Runs in the child and never returns: continues from what the store holds and commits whole
  // records forever, writing each generation whose commit returned to ackFd (an int).
  std::function<void(int ackFd)> writer;
  // Answers the generation held by the reopened store, or -1 after reporting a mixed record.
  std::function<int(std::unique_ptr<SqliteSettingsStore> store)> find;
};

// Runs the loop until maxKills or timeLimit; stops at the first fatal failure.
inline void RunKillLoop(const KillLoop& loop) {
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayMicros(0, loop.maxDelayMicros);
  const auto deadline = std::chrono::steady_clock::now() + loop.timeLimit;

  int kills = 0;
  int lastAcknowledged = 0;
  int lastFound = 0;
  while (kills < loop.maxKills && std::chrono::steady_clock::now() < deadline) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      loop.writer(fds[1]);
      _exit(5);  // a writer never returns
    }
    close(fds[1]);
    int acknowledged = 0;
    // Every other kill waits for the writer's first commit, so that half the kills land among
    // commits whatever the machine's load; the others may land while the store opens.
    if (kills % 2 == 1) {
      pollfd ready{fds[0], POLLIN, 0};
      if (poll(&ready, 1, 2000) == 1 && read(fds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged)
        lastAcknowledged = acknowledged;
    }
    usleep(static_cast<useconds_t>(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
    ++kills;

    while (read(fds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged) lastAcknowledged = acknowledged;
    close(fds[0]);

    auto store = SqliteSettingsStore::Open(loop.path);
    ASSERT_TRUE(store->IsPersistent()) << "after kill " << kills;
    ASSERT_TRUE(store->QuarantinedPath().empty()) << "the store was damaged after kill " << kills;
    const int found = loop.find(std::move(store));
    ASSERT_GE(found, 0) << "mixed record after kill " << kills;
    ASSERT_GE(found, lastAcknowledged) << "a commit the writer saw succeed was lost";
    ASSERT_GE(found, lastFound) << "the store went back in time";
    lastFound = found;
  }
  std::printf("[ durability ] %d kills, last generation %d\n", kills, lastFound);
  EXPECT_GE(kills, 50);
  EXPECT_GT(lastFound, 0);
}

}  // namespace Engine::Testing
