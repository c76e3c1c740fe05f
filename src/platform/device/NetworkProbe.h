// NetworkProbe: the connectivity check. One HTTP GET of a configured address with a time-out
// (3 s unless told otherwise), run on a worker thread through libcurl; the answer is posted to
// the main thread through Engine::MainThread. A network error or an HTTP error status answers
// false; any other answer true.
//
// The address comes from the settings store key "network_probe_url" (http or https only; other
// schemes are refused). With no address configured there is nothing to probe: the check
// answers true, because no service of this build needs the network. Checks run one after the
// other; destroying the probe waits for the check under way (at most its time-out).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "platform/device/BackgroundQueue.h"

namespace Engine {

struct NetworkProbeOptions {
  std::string url;
  std::chrono::milliseconds timeout{3000};
};

class NetworkProbe {
 public:
  static constexpr const char* kAddressKey = "network_probe_url";

  explicit NetworkProbe(NetworkProbeOptions options);
  // Options with the address read from the installed settings store (main thread).
  static NetworkProbeOptions OptionsFromSettings();

  // Starts a check; onDone(reachable) runs on the main thread at a later drain.
  void Check(std::function<void(bool reachable)> onDone);
  // The answer of the last finished check; false until one finished.
  bool LastAnswer() const { return _lastAnswer.load(); }
  // Blocks until every check started so far has posted its answer (tests, shutdown).
  void WaitIdle() { _queue.WaitIdle(); }

  // The blocking GET itself, on the calling thread.
  static bool Probe(const NetworkProbeOptions& options);

 private:
  NetworkProbeOptions _options;
  std::atomic<bool> _lastAnswer{false};
  BackgroundQueue _queue{"NetworkProbe"};  // last member: its thread stops before the rest goes
};

}  // namespace Engine
