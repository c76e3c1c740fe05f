// The connectivity check against HTTP servers started here on loopback: a page that answers
// 200, one that answers 404, an address whose name never resolves, and one that accepts the
// connection and never answers, whose false comes after the 3 s time-out while frames go on.
// The overlays of both scene managers
// around it: shown while the check runs, hidden at once on a failure with the no-connection
// popup, left to the caller on success.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "frame/SceneFlowFixture.h"
#include "frame/WLUtility.h"
#include "platform/device/LoopbackHttpServer.h"

namespace WenloSoft {
namespace {

using namespace std::chrono_literals;
using Connectivity = Testing::SceneFlowFixture;

// Frames at a gentle pace until the answer arrives (the network is real time; the limit is
// well past the probe's own 3 s time-out).
template <class F>
long long FramesUntil(Engine::Application& app, F done, std::chrono::seconds limit) {
  long long frames = 0;
  auto until = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < until) {
    app.Tick();
    ++frames;
    std::this_thread::sleep_for(2ms);
  }
  return frames;
}

struct ServerCase {
  const char* name;
  int status;
  bool answer;
};

class ConnectivityCases : public Connectivity, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(ConnectivityCases, TheAnswerComesOnALaterFrame) {
  const ServerCase& c = GetParam();
  Engine::Testing::LoopbackHttpServer server(c.status > 0 ? c.status : 200);
  // status -1: a name that never resolves (the reserved top-level domain "invalid").
  Engine::Settings().SetString(Engine::NetworkProbe::kAddressKey,
                               c.status > 0 ? server.Url("/generate_204") : "http://probe.tuffle.invalid/");
  WLUtility::isInternetEnable = !c.answer;
  std::optional<bool> answer;
  WLUtility::GetInternetState([&](bool a) { answer = a; });
  EXPECT_FALSE(answer.has_value());  // never inside the call
  FramesUntil(
      app.get(), [&] { return answer.has_value(); }, 10s);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, c.answer);
  EXPECT_EQ(WLUtility::isInternetEnable, c.answer);
  EXPECT_EQ(server.Requests(), c.status > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, ConnectivityCases,
                         ::testing::Values(ServerCase{"Ok", 200, true}, ServerCase{"NotFound", 404, false},
                                           ServerCase{"UnresolvedName", -1, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Connectivity, SilentServerAnswersFalseAfterThreeSecondsWithoutHoldingFrames) {
  Engine::Testing::LoopbackHttpServer server(0);
  Engine::Settings().SetString(Engine::NetworkProbe::kAddressKey, server.Url());
  std::optional<bool> answer;
  const auto started = std::chrono::steady_clock::now();
  WLUtility::GetInternetState([&](bool a) { answer = a; });
  long long longestFrameMs = 0;
  long long frames = 0;
  while (!answer && std::chrono::steady_clock::now() - started < 10s) {
    auto before = std::chrono::steady_clock::now();
    app->Tick();
    longestFrameMs = std::max<long long>(
        longestFrameMs,
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before)
            .count());
    ++frames;
    std::this_thread::sleep_for(2ms);
  }
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(*answer);
  EXPECT_GE(took, 2900ms);
  EXPECT_LT(took, 6s);
  EXPECT_GT(frames, 200);           // the game went on meanwhile ...
  EXPECT_LT(longestFrameMs, 1000);  // ... and no frame waited on the network
}

TEST_F(Connectivity, StageOverlayHidesOnFailureWithThePopupAndStaysOnSuccess) {
  Open("03_Ingame");
  struct Step {
    int status;
    bool isNetworkPopup;
    bool answer;
    bool overlayAfter;
    int popups;
  };
  for (const Step& step : {Step{200, true, true, true, 0}, Step{404, true, false, false, 1},
                           Step{404, false, false, false, 1}}) {
    SCOPED_TRACE(step.status);
    Engine::Testing::LoopbackHttpServer server(step.status);
    Engine::Settings().SetString(Engine::NetworkProbe::kAddressKey, server.Url());
    std::optional<bool> answer;
    Loading::ShowLoading(true, true, true, step.isNetworkPopup, [&](bool a) { answer = a; });
    EXPECT_TRUE(Loading::isShow());  // shown while the check runs
    EXPECT_TRUE(Active("loadingPopup/_loadingPopupIcon"));
    FramesUntil(
        app.get(), [&] { return answer.has_value(); }, 10s);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, step.answer);
    EXPECT_EQ(Loading::isShow(), step.overlayAfter);
    EXPECT_EQ(noConnectionPopups, step.popups);
    Loading::ShowLoading(false, {});
    Frames(60);
  }
}

TEST_F(Connectivity, TitleProbeKeepsItsOverlayForTheCaller) {
  Open("01_Title");
  Engine::Testing::LoopbackHttpServer server(404);
  Engine::Settings().SetString(Engine::NetworkProbe::kAddressKey, server.Url());
  std::optional<bool> answer;
  Loading::ConnectCheck(true, true, [&](bool a) { answer = a; });
  FramesUntil(
      app.get(), [&] { return answer.has_value(); }, 10s);
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(*answer);
  EXPECT_TRUE(Loading::isShow());  // the probe without popup leaves the overlay to its caller
  EXPECT_FALSE(Active("loadingPopup/_loadingPopupBG"));
  EXPECT_EQ(noConnectionPopups, 0);
}

TEST_F(Connectivity, AnswerForASceneThatHasGoneIsDropped) {
  Open("03_Ingame");
  Engine::Testing::LoopbackHttpServer server(200);
  Engine::Settings().SetString(Engine::NetworkProbe::kAddressKey, server.Url());
  int called = 0;
  Loading::ShowLoading(true, [&](bool) { ++called; });
  Engine::Scenes().Shutdown();  // the stage goes before the answer can reach the main thread
  WLUtility::isInternetEnable = false;
  FramesUntil(
      app.get(), [&] { return WLUtility::isInternetEnable; }, 10s);
  EXPECT_TRUE(WLUtility::isInternetEnable);
  Frames(2);
  EXPECT_EQ(called, 0);
}

}  // namespace
}  // namespace WenloSoft
