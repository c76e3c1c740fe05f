// WLDebugGUI: the developer overlay (a scene singleton). It shows build and progress
// information and a cheat panel, only when its element's type is CHEAT. This class owns the
// overlay's state and builds what it shows as a list of controls (labels, buttons, the input
// field, the help view) each frame; the on-screen drawing of that list belongs to the UI layer.
// Clicking a control is Click(label), so the logic is testable without a screen.
//
// Stored values: "debug_id" (the developer login id, a string) and "debugGuiOpen" (int: 1 when
// the panel was left open; absent counts as open).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/WLSceneSingleton.h"

namespace WenloSoft {

enum class E_GUIType { UNKNOWN = 0, CHEAT = 1 };

// One control of the overlay, in drawing order.
struct DebugGuiControl {
  enum class Kind { Label, Button, TextField, HelpView } kind = Kind::Label;
  std::string text;
  float height = 0;  // 0: the layout's default
  bool operator==(const DebugGuiControl&) const = default;
};

class WLDebugGUI : public WLSceneSingleton<WLDebugGUI> {
 public:
  static constexpr float kLayoutWidth = 757.3333f;   // 1136 x 640 shown at 1.5 times size
  static constexpr float kLayoutHeight = 426.66666f;
  static inline const char* const kKeyDebugId = "debug_id";
  static inline const char* const kKeyDebugGuiOpen = "debugGuiOpen";
  static inline const char* const kOpen = "Open";
  static inline const char* const kClose = "Close";
  static inline const char* const kCheatHelp = "●치트\n도움말";
  static inline const char* const kCheatRun = "치트키\n실행";

  void SetDevVersion(const std::string& strVersion) { _strVersion = strVersion; }
  void SetServer(const std::string& strServer) { _strServer = strServer; }
  void SetActive(bool bActive) { _bShowDebugGUI = bActive; }
  void SetGUIType(E_GUIType type) { _eGUIType = type; }
  void SetResult(const std::string& strCheatResult) { _strCheatResult = strCheatResult; }
  void SetCheatHelp(const std::string& strHelpCheat) { _strHelpCheat = strHelpCheat; }
  // The typed cheat command; spaces are removed.
  void SetInputCheat(const std::string& text);

  // The highest level reached, shown in the info block (the player record installs it).
  static inline std::function<int()> highestLevelSource;
  static inline std::string userID;
  std::function<void(const std::string&)> delegateCheatClick;

  // Frame-rate sampling: called once per frame with the time scale and the scaled frame time;
  // a frame of no time (time scale 0) is not sampled.
  void SampleFrame(double timeScale, double frameTime);
  // "stage:{0},{1},{2},fps:{3}/{4}" and the build line below it.
  std::string BuildInfoText(int targetFrameRate) const;
  // The overlay's scale for a screen size (layout shown at 1.5 times size on 1136 x 640).
  static std::pair<float, float> Scale(int screenWidth, int screenHeight);
  // The controls to draw this frame; empty when hidden or not of type CHEAT.
  std::vector<DebugGuiControl> BuildControls(int screenWidth, int screenHeight, int targetFrameRate) const;
  // Acts on a click of the control with that text (a button); false when there is none.
  bool Click(const std::string& label);

  bool panelOpen() const { return _bOpenCheat; }
  bool helpShown() const { return _bShowCheatHelp; }
  const std::string& fps() const { return _strFPS; }
  const std::string& loginId() const { return _strLoginID; }
  const std::string& inputCheat() const { return _strInputCheat; }
  E_GUIType guiType() const { return _eGUIType; }

  void WenloAwake() override;

 protected:
  void Update() override;

 private:
  E_GUIType _eGUIType = E_GUIType::UNKNOWN;
  std::string _strLoginID;
  std::string _strInputCheat;
  std::string _strCheatResult;
  std::string _strHelpCheat;
  bool _bShowCheatHelp = false;
  std::string _strServer;
  bool _bShowDebugGUI = true;
  std::string _strVersion;
  bool _bOpenCheat = true;
  double updateInterval = 0.5;
  std::string _strFPS;
  double accum = 0;
  int frames = 0;
  double timeleft = 0;
};

}  // namespace WenloSoft
