/*
 * Spawns a child process, optionally collects what it writes to standard output, and blocks until
 * it ends. The order matters: arguments and stream redirections are prepared first, the output is
 * read to its end, and only then is the child reaped. A failure before or during the spawn returns
 * a result whose started is still false.
 */
#include "platform/device/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "platform/core/Log.h"

extern char** environ;

namespace Engine::Process {

Result Run(const std::vector<std::string>& argv, bool captureOutput) {
  Result result;
  if (argv.empty() || argv[0].empty()) return result;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // posix_spawn takes no count, so the null entry marks where the arguments end.
  args.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  if (captureOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0) return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (captureOutput) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);

  pid_t pid = 0;
  int rc = argv[0].find('/') == std::string::npos
               ? posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ)
               : posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or the read loop would never see end of file.
  if (captureOutput) ::close(pipeFds[1]);
  if (rc != 0) {
    if (captureOutput) ::close(pipeFds[0]);
    Log::Error(fmt::format("Process: could not start \"{}\": {}", argv[0], std::strerror(rc)));
    return result;
  }
  result.started = true;
  if (captureOutput) {
    char buffer[4096];
    for (;;) {
      ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // Past the limit the bytes are still read but dropped, so a talkative child does not block
      // on a full pipe.
      if (result.output.size() < 65536) result.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace Engine::Process
