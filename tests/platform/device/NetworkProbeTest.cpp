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

struct ProbeCase {
  const char* name;
  int serverStatus;  // 0: silent server; -1: no server (closed port); -2: no address at all
  bool reachable;
};

class NetworkProbeCases : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(NetworkProbeCases, AnswersOnTheMainThread) {
  const ProbeCase& c = GetParam();
  std::unique_ptr<Testing::LoopbackHttpServer> server;
  NetworkProbeOptions options;
  options.timeout = 300ms;
  if (c.serverStatus >= 0) {
    server = std::make_unique<Testing::LoopbackHttpServer>(c.serverStatus);
    options.url = server->Url("/generate_204");
  } else if (c.serverStatus == -1) {
    options.url = "http://127.0.0.1:" + std::to_string(Testing::LoopbackHttpServer::ClosedPort()) + "/";
  }
  MainThread::Clear();
  NetworkProbe probe(options);
  std::optional<bool> answer;
  auto started = std::chrono::steady_clock::now();
  probe.Check([&](bool reachable) { answer = reachable; });
  probe.WaitIdle();
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_FALSE(answer.has_value());  // nothing runs before the main thread drains
  EXPECT_EQ(MainThread::Drain(), 1);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, c.reachable);
  EXPECT_EQ(probe.LastAnswer(), c.reachable);
  if (c.serverStatus == 0) {
    EXPECT_GE(took, 280ms);  // it waited for the time-out ...
    EXPECT_LT(took, 2s);     // ... and not longer
    EXPECT_EQ(server->Requests(), 1);
  }
  if (c.serverStatus == -1) {
    EXPECT_LT(took, 250ms);  // a refused connection fails at once
  }
}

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
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

TEST(NetworkProbe, TheAddressComesFromTheSettings) {
  Testing::LoopbackHttpServer server(200);
  auto previous = InstallSettings(std::make_unique<MemorySettingsStore>());
  Settings().SetString(NetworkProbe::kAddressKey, server.Url());
  NetworkProbeOptions options = NetworkProbe::OptionsFromSettings();
  InstallSettings(std::move(previous));
  EXPECT_EQ(options.url, server.Url());
  EXPECT_EQ(options.timeout, 3s);
  EXPECT_TRUE(NetworkProbe::Probe(options));
  EXPECT_EQ(server.Requests(), 1);
}

}  // namespace
}  // namespace Engine
