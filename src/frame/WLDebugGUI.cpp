/*
 * Holds the overlay's state and turns it into a fresh control list on request. Update feeds
 * SampleFrame, whose averaged rate goes into the info text, while setters supply the other texts.
 * Click rebuilds the same list to decide which buttons count, then changes the state that the next
 * BuildControls call reads. Only the open or closed state is written back to the settings.
 */
#include "frame/WLDebugGUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "frame/WLUtility.h"
#include "platform/core/Application.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"

namespace WenloSoft {

void WLDebugGUI::WenloAwake() {
  Engine::SettingsStore& store = Engine::Settings();
  if (_strLoginID.empty()) _strLoginID = store.GetString(kKeyDebugId, "");
  // A missing key or a stored 1 opens the panel; a stored value other than 1 leaves it closed.
  _bOpenCheat = !store.HasKey(kKeyDebugGuiOpen) || store.GetInt(kKeyDebugGuiOpen, 1) == 1;
  timeleft = updateInterval;
}

void WLDebugGUI::Update() {
  const Engine::Time& time = gameObject()->manager().app().GetTime();
  // Scaled frame time: time scale over it is the real frame rate, and the half-second interval
  // runs on game time (the classic frame-rate counter).
  SampleFrame(time.timeScale(), time.deltaTime());
}

void WLDebugGUI::SetInputCheat(const std::string& text) {
  _strInputCheat = text;
  _strInputCheat.erase(std::remove(_strInputCheat.begin(), _strInputCheat.end(), ' '), _strInputCheat.end());
}

void WLDebugGUI::SampleFrame(double timeScale, double frameTime) {
  if (frameTime <= 0) return;  // a zero-length frame has no rate
  timeleft -= frameTime;
  // Each frame adds its own rate, and the text is the mean of these. With time scale 1 and frames
  // of 0.125 s, four frames of 8 use up the 0.5 s and give 32 / 4 = "8.00".
  accum += timeScale / frameTime;
  ++frames;
  if (timeleft <= 0.0) {
    _strFPS = fmt::format("{:.2f}", accum / frames);
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
  }
}

std::string WLDebugGUI::BuildInfoText(int targetFrameRate) const {
  int highest = highestLevelSource ? highestLevelSource() : 0;
  // With level 12, server "dev", rate "8.00" and target 60 this gives "stage:12,,dev,fps:8.00/60";
  // the second field is passed empty.
  std::string first = WLUtility::UseStringBuilder("stage:{0},{1},{2},fps:{3}/{4}", highest, "", _strServer, _strFPS,
                                                  targetFrameRate);
  return WLUtility::UseStringBuilder("{0}\n{1},{2},userID:{3}", first, "aos", _strVersion, userID);
}

// Each axis is scaled on its own: 2272 x 640 gives about 3.0 and 1.5, so another aspect ratio
// stretches the layout.
std::pair<float, float> WLDebugGUI::Scale(int screenWidth, int screenHeight) {
  return {static_cast<float>(screenWidth) / kLayoutWidth, static_cast<float>(screenHeight) / kLayoutHeight};
}

std::vector<DebugGuiControl> WLDebugGUI::BuildControls(int screenWidth, int screenHeight, int targetFrameRate) const {
  using Kind = DebugGuiControl::Kind;
  std::vector<DebugGuiControl> out;
  if (!_bShowDebugGUI || _eGUIType != E_GUIType::CHEAT) return out;
  out.push_back({Kind::Label, BuildInfoText(targetFrameRate), 0});
  if (!_bOpenCheat) {
    out.push_back({Kind::Button, kOpen, 35});
    // A closed panel ends here, so Click refuses the help and run buttons until it is opened.
    return out;
  }
  out.push_back({Kind::Button, kClose, 0});
  out.push_back({Kind::Label, fmt::format("w:{}\nh:{}", screenWidth, screenHeight), 0});
  out.push_back({Kind::Button, kCheatHelp, 0});
  out.push_back({Kind::Label, "Result=\n" + _strCheatResult, 0});
  out.push_back({Kind::Button, kCheatRun, 0});
  out.push_back({Kind::TextField, _strInputCheat, 0});
  if (_bShowCheatHelp) out.push_back({Kind::HelpView, _strHelpCheat, 0});
  return out;
}

bool WLDebugGUI::Click(const std::string& label) {
  // Only the buttons on show can be clicked.
  Engine::Application& app = gameObject()->manager().app();
  auto controls = BuildControls(app.screenWidth(), app.screenHeight(), app.GetTime().targetFrameRate());
  bool shown = std::any_of(controls.begin(), controls.end(), [&](const DebugGuiControl& c) {
    return c.kind == DebugGuiControl::Kind::Button && c.text == label;
  });
  if (!shown) return false;
  Engine::SettingsStore& store = Engine::Settings();
  if (label == kOpen || label == kClose) {
    _bOpenCheat = label == kOpen;
    store.SetInt(kKeyDebugGuiOpen, _bOpenCheat ? 1 : 0);
    store.Commit();
  } else if (label == kCheatHelp) {
    _bShowCheatHelp = !_bShowCheatHelp;
  } else if (label == kCheatRun) {
    // The click counts as handled even with no delegate installed.
    if (delegateCheatClick) delegateCheatClick(_strInputCheat);
  }
  return true;
}

}  // namespace WenloSoft
