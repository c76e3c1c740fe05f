// The connectivity probe against a loopback server made here: answers, HTTP errors, a closed
// port, a silent server past the time-out, refused addresses, and the answer's way to the
// main thread.
#include <gtest/gtest.h>

#include <chrono>

#include "LoopbackHttpServer.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/NetworkProbe.h"
#include "platform/store/MemorySettingsStore.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;

// Runs the probe against local servers and fixed route tables, so the expected answers do not
// depend on the outside network. A check works in the background and posts its answer to the
// main-thread queue, so each test case waits for the probe first and then drains the queue. Static
// calls are tested directly, without that queue. Settings and the reachability override are shared
// by the process and are restored after use.
struct ProbeCase {
  const char* name;
  int serverStatus;  // 0: silent server; -1: no server (closed port); -2: no address at all
  bool reachable;
};

class NetworkProbeCases : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(NetworkProbeCases, AnswersOnTheMainThread) {
  const ProbeCase& c = GetParam();
  std::unique_ptr<Testing::LoopbackHttpServer> server;
  // For -2 the address is left as the options create it, and the case still expects a reachable
  // answer.
  NetworkProbeOptions options;
  options.timeout = 300ms;
  if (c.serverStatus >= 0) {
    server = std::make_unique<Testing::LoopbackHttpServer>(c.serverStatus);
    options.url = server->Url("/generate_204");
  } else if (c.serverStatus == -1) {
    options.url = "http://127.0.0.1:" + std::to_string(Testing::LoopbackHttpServer::ClosedPort()) + "/";
  }
  // Drops work left by earlier tests, which would otherwise be counted by the Drain below.
  MainThread::Clear();
  NetworkProbe probe(options);
  std::optional<bool> answer;
  auto started = std::chrono::steady_clock::now();
  probe.Check([&](bool reachable) { answer = reachable; });
  // Returns once the background work is over; draining earlier could find the queue still empty.
  probe.WaitIdle();
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_FALSE(answer.has_value());  // nothing runs before the main thread drains
  // Exactly one queued call: a check answers once, whatever the outcome.
  EXPECT_EQ(MainThread::Drain(), 1);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, c.reachable);
  EXPECT_EQ(probe.LastAnswer(), c.reachable);
  if (c.serverStatus == 0) {
    // The bound lies 20 ms under the 300 ms time-out to allow for clock and timer differences.
    EXPECT_GE(took, 280ms);  // it waited for the time-out ...
    EXPECT_LT(took, 2s);     // ... and not longer
    EXPECT_EQ(server->Requests(), 1);
  }
  if (c.serverStatus == -1) {
    // Less than the 300 ms time-out, so passing shows that the probe did not wait it out.
    EXPECT_LT(took, 250ms);  // a refused connection fails at once
  }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NetworkProbeCases,
                         ::testing::Values(ProbeCase{"Ok", 200, true}, ProbeCase{"NoContent", 204, true},
                                           ProbeCase{"NotFound", 404, false}, ProbeCase{"ServerError", 503, false},
                                           ProbeCase{"SilentServer", 0, false}, ProbeCase{"ClosedPort", -1, false},
                                           ProbeCase{"NoAddress", -2, true}),
                         [](const ::testing::TestParamInfo<ProbeCase>& param) { return std::string(param.param.name); });

TEST(NetworkProbe, RefusesAddressesThatAreNotHttp) {
  LogCapture log;
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "127.0.0.1"}) {
    EXPECT_FALSE(NetworkProbe::Probe({url, 200ms})) << url;
  }
  // One error line for each of the four addresses; the last is refused because it names no scheme.
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

TEST(NetworkProbe, TheAddressComesFromTheSettings) {
  Testing::LoopbackHttpServer server(200);
  auto previous = InstallSettings(std::make_unique<MemorySettingsStore>());
  Settings().SetString(NetworkProbe::kAddressKey, server.Url());
  NetworkProbeOptions options = NetworkProbe::OptionsFromSettings();
  // The earlier store is put back before the options are checked, so they must hold their own copy
  // of the address.
  InstallSettings(std::move(previous));
  EXPECT_EQ(options.url, server.Url());
  EXPECT_EQ(options.timeout, 3s);
  EXPECT_TRUE(NetworkProbe::Probe(options));
  // Only the probe itself connects; reading the options makes no request.
  EXPECT_EQ(server.Requests(), 1);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Route tables as the kernel writes them: the device is reachable only through a default route
// that is up, not refused, and leaves through an interface other than loopback.
TEST(NetworkReachability, DefaultRouteThatIsUpOnARealInterface) {
  const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  const std::string v6Default =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
      "00000400 00000002 00000000 00000003     eth0\n";
  const std::string v6LoopbackReject =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
      "ffffffff 00000001 00000000 00200200       lo\n";
  struct Case {
    const char* name;
    std::string v4;
    std::string v6;
    bool reachable;
  };
  // In the IPv4 rows a default route has Destination and Mask both zero, so the local network row
  // does not count. The Flags column decides the rest: 0003 has its lowest bit set and is up, 0002
  // lacks it and is down. The loopback row is up with 0001 and fails by its interface alone.
  // Either table is enough, as the IPv6 case with only an IPv4 header shows.
  const Case cases[] = {
      {"IPv4 default route", header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "", true},
      {"only a local network", header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", "", false},
      {"default route that is down", header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "", false},
      {"default route on loopback", header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", "", false},
      {"IPv6 default route", header, v6Default, true},
      {"IPv6 unreachable route only", header, v6LoopbackReject, false},
      {"no tables at all", "", "", false},
      {"garbage", "not a table\n\x01\x02 zz zz zz zz zz zz zz\n", "zz\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NetworkProbe::HasDefaultRoute(c.v4, c.v6), c.reachable) << c.name;
}

TEST(NetworkReachability, OverrideAndTheMachineItself) {
  NetworkProbe::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(NetworkProbe::Reachability(), NetworkReachability::NotReachable);
  NetworkProbe::SetReachabilityOverride(NetworkReachability::Reachable);
  EXPECT_EQ(NetworkProbe::Reachability(), NetworkReachability::Reachable);
  // Takes the override away, so that later calls look at the machine again.
  NetworkProbe::SetReachabilityOverride(std::nullopt);
  // The result is not compared, as it depends on where the test runs.
  NetworkProbe::Reachability();  // reads this machine's tables without failing
}

TEST(NetworkProbe, WithoutASettingTheDefaultPublicPageIsAsked) {
  auto previous = InstallSettings(std::make_unique<MemorySettingsStore>());
  NetworkProbeOptions options = NetworkProbe::OptionsFromSettings();
  InstallSettings(std::move(previous));
  EXPECT_EQ(options.url, NetworkProbe::kDefaultAddress);
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix; https passes as well.
  EXPECT_EQ(options.url.rfind("http", 0), 0u);
}

}  // namespace
}  // namespace Engine
