// NetworkProbe: the connectivity check and the device's network reachability.
//
// The check is one HTTP GET of a configured address with a time-out (3 s unless told
// otherwise), run on a worker thread through libcurl; the answer is posted to the main thread
// through Engine::MainThread, so no frame ever waits on the network. A network error or an HTTP
// error status answers false; any other answer true.
//
// The address comes from the settings store key "network_probe_url" (http or https only; other
// schemes are refused); without that key the check asks kDefaultAddress, a public page that
// is always up. Options with an empty address have nothing to probe and answer true. Checks
// run one after the other; destroying the probe waits for the check under way (at most its
// time-out).
//
// Reachability is what the operating system says without asking the network: reachable when a
// default route (IPv4 or IPv6) that is up leads out through an interface other than loopback.
// It reads the kernel's route tables (/proc/net/route, /proc/net/ipv6_route), which never
// block. Tests fix the answer with SetReachabilityOverride.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/BackgroundQueue.h"

namespace Engine {

struct NetworkProbeOptions {
  std::string url;
  std::chrono::milliseconds timeout{3000};
};

enum class NetworkReachability { NotReachable, Reachable };

class NetworkProbe {
 public:
  static constexpr const char* kAddressKey = "network_probe_url";
  static constexpr const char* kDefaultAddress = "http://connectivitycheck.gstatic.com/generate_204";

  explicit NetworkProbe(NetworkProbeOptions options = {});
  // Options with the address read from the installed settings store (main thread).
  static NetworkProbeOptions OptionsFromSettings();

  // Starts a check of the probe's own options (or of the given ones); onDone(reachable) runs on
  // the main thread at a later drain.
  void Check(std::function<void(bool reachable)> onDone);
  void Check(NetworkProbeOptions options, std::function<void(bool reachable)> onDone);
  // The answer of the last finished check; false until one finished.
  bool LastAnswer() const { return _lastAnswer.load(); }
  // Blocks until every check started so far has posted its answer (tests, shutdown).
  void WaitIdle() { _queue.WaitIdle(); }

  // The blocking GET itself, on the calling thread.
  static bool Probe(const NetworkProbeOptions& options);

  // The device's reachability now (the override when one is set).
  static NetworkReachability Reachability();
  // Whether route tables in the kernel's text form hold a usable default route.
  static bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes);
  static void SetReachabilityOverride(std::optional<NetworkReachability> value);

 private:
  NetworkProbeOptions _options;
  std::atomic<bool> _lastAnswer{false};
  BackgroundQueue _queue{"NetworkProbe"};  // last member: its thread stops before the rest goes
};

}  // namespace Engine
