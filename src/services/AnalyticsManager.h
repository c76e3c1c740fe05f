// AnalyticsManager: starts the analytics service once at launch and sends the game's usage
// events to it. The service is the platform's AnalyticsSink (the JSON-lines event log of the
// user data folder, whose file name is the settings key "analytics_log_file"; a recorder in
// tests). Program-wide state, main thread only.
//
// Start-up (Init): the sink checks its dependencies (the answer comes on the main thread). When
// they are available, collection is enabled, isLoadComplete becomes true and onComplete runs;
// otherwise the dependency status is written to the error log, onComplete still runs and
// isLoadComplete stays false for the rest of the run. Events raised before start-up has ended
// (or after it failed) are dropped, never queued. onComplete is called at most once.
//
// The complete list of events (AnalyticsEvents below): "new_user"/"name" with "CI", "타이틀"
// (first launch, when start-up completes) and "로비" (first launch, start button); "menu"/"name"
// with "숨은그림" (a stage is entered) and "Wallpaper", "Music", "Gallary", "Memory", "Option"
// (the More frame's menus); "h_stage_clear"/"stage_id" and "h_stage_fail"/"stage_id" with the
// stage's index as decimal text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class AnalyticsSink;
}

namespace WenloSoft {

namespace AnalyticsEvents {
inline constexpr const char* NEW_USER = "new_user";
inline constexpr const char* MENU = "menu";
inline constexpr const char* STAGE_CLEAR = "h_stage_clear";
inline constexpr const char* STAGE_FAIL = "h_stage_fail";
inline constexpr const char* PARAM_NAME = "name";
inline constexpr const char* PARAM_STAGE_ID = "stage_id";
inline constexpr const char* NEW_USER_CI = "CI";
inline constexpr const char* NEW_USER_TITLE = "타이틀";
inline constexpr const char* NEW_USER_LOBBY = "로비";
inline constexpr const char* MENU_STAGE = "숨은그림";
inline constexpr const char* MENU_WALLPAPER = "Wallpaper";
inline constexpr const char* MENU_MUSIC = "Music";
inline constexpr const char* MENU_GALLERY = "Gallary";
inline constexpr const char* MENU_MEMORY = "Memory";
inline constexpr const char* MENU_OPTION = "Option";
}  // namespace AnalyticsEvents

class AnalyticsManager {
 public:
  AnalyticsManager() = delete;

  // The sink the manager starts and logs to. Without one, Init makes the event log of the
  // settings' file name.
  static void SetSink(std::shared_ptr<Engine::AnalyticsSink> sink);
  static Engine::AnalyticsSink* sink();

  static void Init(std::function<void()> onComplete);
  static bool isLoadComplete();

  static void EventLog(const std::string& eventName, const std::string& parameterName, const std::string& value);
  static void EventLog(const std::string& eventName, const std::string& parameterName, int64_t value);

  // Back to "not started", without a sink (tests).
  static void Reset();
};

}  // namespace WenloSoft
