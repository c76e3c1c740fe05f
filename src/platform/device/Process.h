// Process: starts a program with its arguments passed directly (posix_spawn, no shell, so no
// argument is ever read as a command) and waits for it. The desktop share sheet starts the
// desktop's opener with it.
#pragma once

#include <string>
#include <vector>

namespace Engine::Process {

struct Result {
  bool started = false;  // false when the program could not be started at all
  int exitCode = -1;     // the exit status; -1 when it did not exit normally
  std::string output;    // standard output, when asked for (at most 64 KiB)
};

// Runs argv[0] (searched in PATH when it has no '/') and waits for it to end. Standard input is
// /dev/null; standard error is the caller's.
Result Run(const std::vector<std::string>& argv, bool captureOutput = false);

}  // namespace Engine::Process
