// Runs a piece of a test in a child process as a user the file permissions hold for, so a
// read-only folder or file is a real fault even when the tests run as root (root passes every
// permission check). The child takes the user "nobody" (65534) when it is root and stays who it
// is otherwise; the folders it needs are handed to that user first. Its expectations report as
// usual; the parent fails when any of them failed, and skips when the user cannot be taken.
// Used by the store and player tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace Engine::Testing {

inline constexpr uid_t kNobody = 65534;

// The user the child runs as: nobody for root, else the user itself.
inline uid_t UnprivilegedUser() { return geteuid() == 0 ? kNobody : geteuid(); }

// Gives the folder and everything in it to the user the child runs as.
inline void HandToUnprivilegedUser(const std::string& folder) {
  if (geteuid() != 0) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  if (::chown(folder.c_str(), kNobody, kNobody) != 0) return;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
    if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return;
}

// Runs `body` in the child and fails the test when an expectation of it failed. Answers false
// when the child could not take the unprivileged user (the caller skips the test).
inline bool RunUnprivileged(const std::function<void()>& body) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return true;
  }
  if (child == 0) {
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(77);
    body();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "waitpid failed";
    return true;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return false;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged part failed (status " << status
                                                              << ")";
  return true;
}

}  // namespace Engine::Testing
