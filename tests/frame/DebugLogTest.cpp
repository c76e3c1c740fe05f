// The debug log's write switch and the developer overlay's state and controls.
#include <gtest/gtest.h>

#include <stdexcept>

#include "FrameFixture.h"
#include "frame/WLDebug.h"
#include "frame/WLDebugGUI.h"

namespace WenloSoft {
namespace {

using Engine::LogLevel;
using Testing::FrameFixture;

// Four calls are made with the switch off and two with it on. The capture must hold exactly the
// error and the exception from the first group, followed by both lines of the second.
TEST(WLDebugTest, WriteSwitchSilencesInformationAndWarningsButNeverErrors) {
  Engine::LogCapture log;
  WLDebug::EnableLog(false);
  WLDebug::Log("info off");
  WLDebug::LogWarning("warning off", nullptr);
  WLDebug::LogError("에러 off");
  WLDebug::LogException(std::runtime_error("boom off"));
  // Turning the switch on again shows that it works both ways, and leaves logging on for the tests
  // that follow.
  WLDebug::EnableLog(true);
  WLDebug::Log("info on");
  WLDebug::LogWarning("warning on");
  std::vector<Engine::LogLine> lines = log.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_EQ(lines[0].text, "에러 off");
  EXPECT_EQ(lines[1].level, LogLevel::Exception);
  EXPECT_EQ(lines[1].text, "boom off");
  EXPECT_EQ(lines[2].level, LogLevel::Info);
  EXPECT_EQ(lines[3].level, LogLevel::Warning);
}

struct DebugGuiTest : FrameFixture {
  WLDebugGUI* Make() {
    Engine::GameObject* object = Engine::GameObject::Create("WLDebugGUI");
    return object->AddComponent<WLDebugGUI>();
  }
};

TEST_F(DebugGuiTest, UnknownTypeOrHiddenDrawsNothing) {
  // No type has been set yet, so even a new, active overlay has no controls.
  WLDebugGUI* gui = Make();
  EXPECT_TRUE(gui->BuildControls(1136, 640, 60).empty());
  gui->SetGUIType(E_GUIType::CHEAT);
  EXPECT_FALSE(gui->BuildControls(1136, 640, 60).empty());
  gui->SetActive(false);
  EXPECT_TRUE(gui->BuildControls(1136, 640, 60).empty());
  EXPECT_FALSE(gui->Click(WLDebugGUI::kClose)) << "nothing shown, nothing to click";
}

TEST_F(DebugGuiTest, InfoTextAndOpenPanel) {
  Engine::Settings().SetString("debug_id", "dev01");
  // The level source and the user id are static, so they outlive this overlay and are cleared at
  // the end of the test.
  WLDebugGUI::highestLevelSource = [] { return 12; };
  WLDebugGUI::userID = "u-7";
  WLDebugGUI* gui = Make();
  gui->SetGUIType(E_GUIType::CHEAT);
  gui->SetServer("live");
  gui->SetDevVersion("1.0.3");
  gui->SetResult("ok");
  EXPECT_EQ(gui->loginId(), "dev01");
  EXPECT_TRUE(gui->panelOpen()) << "absent debugGuiOpen counts as open";
  using Kind = DebugGuiControl::Kind;
  // The comparison covers order as well as content. The gap between the two commas after
  // "stage:12" is a field that nothing here fills.
  std::vector<DebugGuiControl> expected = {
      {Kind::Label, "stage:12,,live,fps:/60\naos,1.0.3,userID:u-7", 0},
      {Kind::Button, "Close", 0},
      {Kind::Label, "w:1136\nh:640", 0},
      {Kind::Button, "●치트\n도움말", 0},
      {Kind::Label, "Result=\nok", 0},
      {Kind::Button, "치트키\n실행", 0},
      {Kind::TextField, "", 0},
  };
  EXPECT_EQ(gui->BuildControls(1136, 640, 60), expected);
  gui->SetCheatHelp("help text");
  EXPECT_TRUE(gui->Click("●치트\n도움말"));
  // Once the help button is clicked, the help view is the last control.
  EXPECT_EQ(gui->BuildControls(1136, 640, 60).back(), (DebugGuiControl{Kind::HelpView, "help text", 0}));
  WLDebugGUI::highestLevelSource = nullptr;
  WLDebugGUI::userID.clear();
}

TEST_F(DebugGuiTest, PanelStateIsStoredAndTheCheatRunsWithoutSpaces) {
  // An explicit 0 closes the panel, unlike a missing setting, which counts as open.
  Engine::Settings().SetInt("debugGuiOpen", 0);
  WLDebugGUI* gui = Make();
  gui->SetGUIType(E_GUIType::CHEAT);
  EXPECT_FALSE(gui->panelOpen());
  auto controls = gui->BuildControls(800, 600, 60);
  // A closed panel keeps only the info label and the "Open" button, which moves to offset 35.
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[1], (DebugGuiControl{DebugGuiControl::Kind::Button, "Open", 35}));
  EXPECT_FALSE(gui->Click("치트키\n실행")) << "the closed panel has no run button";
  EXPECT_TRUE(gui->Click("Open"));
  // The default -1 tells a stored value from a missing one, so this proves the click wrote the
  // setting.
  EXPECT_EQ(Engine::Settings().GetInt("debugGuiOpen", -1), 1);

  std::string ran;
  gui->delegateCheatClick = [&](const std::string& command) { ran = command; };
  // Spaces at the ends and inside are all removed, so " level  30 " runs as "level30".
  gui->SetInputCheat(" level  30 ");
  EXPECT_TRUE(gui->Click("치트키\n실행"));
  EXPECT_EQ(ran, "level30");
  EXPECT_TRUE(gui->Click("Close"));
  EXPECT_EQ(Engine::Settings().GetInt("debugGuiOpen", -1), 0);
}

TEST_F(DebugGuiTest, FrameRateIsTheAverageOverEachHalfSecondOfGameTime) {
  WLDebugGUI* gui = Make();
  // Only 29 of these 30 frames reach Update, just short of half a second; the next frame completes
  // it.
  Frames(30);
  EXPECT_EQ(gui->fps(), "") << "the first Update comes a frame after creation";
  Frames(1);  // 30 frames of 1/60 s = 0.5 s
  EXPECT_EQ(gui->fps(), "60.00");

  app->GetTime().SetTimeScale(0.5);
  WLDebugGUI::Release();
  Frames(1);
  gui = Make();
  // At scale 0.5 a frame adds 1/120 s. These 31 frames hold 30 updates, or 0.25 s, and the 30
  // after them bring it to 0.5 s.
  Frames(31);
  EXPECT_EQ(gui->fps(), "") << "half a second of game time takes 60 frames at time scale 0.5";
  Frames(30);
  EXPECT_EQ(gui->fps(), "60.00") << "the real frame rate whatever the time scale";
  // With scale 0 no game time passes, so the half second never fills and the last value stays.
  app->GetTime().SetTimeScale(0);
  Frames(5);
  EXPECT_EQ(gui->fps(), "60.00") << "a stopped clock is not sampled";
  auto [sx, sy] = WLDebugGUI::Scale(1136, 640);
  EXPECT_NEAR(sx, 1.5f, 1e-4);
  EXPECT_NEAR(sy, 1.5f, 1e-4);
}

}  // namespace
}  // namespace WenloSoft
