// WLDate: the game's clock. One object for the whole run (a kept screen object made on first
// use, when the lobby starts); the lobby sets it to the device's local time, and every fixed
// step of the application advances it: the step lengths are gathered and each time they reach
// one second the clock moves on by one second (the remainder is dropped, so the clock runs
// slower than real time by up to one step per second; sums within 1e-5 of a second count as
// one, so fifty float steps of 0.02 make a second). Passing into a new day of the month
// calls delegateChangeDay. Timed callbacks may be added; the game adds none.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "frame/WLSceneSingleton.h"
#include "platform/device/LocalTime.h"

namespace Engine {
class Application;
}

namespace WenloSoft {

class WLDate : public WLSceneSingleton<WLDate> {
 public:
  // Instance() answers the registered clock, made (a kept object named "WLDate") when there is
  // none; a second WLDate object stays unregistered and idle.

  struct DateCallBackInfo {
    Engine::LocalDateTime targetTime;
    std::function<void()> callback;
  };

  // Called when the clock passes into a new day; may be empty.
  std::function<void()> delegateChangeDay;

  void SetCurrentTime(const Engine::LocalDateTime& dateTime);
  const Engine::LocalDateTime& nowTime() const { return _nowTime; }
  // Fires once the clock is later than `target` while `target`'s time of day is less than
  // 5 seconds behind the clock's; the entry is then removed.
  void AddDateCallBack(const Engine::LocalDateTime& target, std::function<void()> callback);
  size_t dateCallBackCount() const { return _listDateCallBackInfo.size(); }

  // One fixed step of `stepSeconds` (the application calls it with its fixedDeltaTime).
  void FixedStep(float stepSeconds);

  void WenloAwake() override;
  void Term() override;

 private:
  void CheckDateCallBacks();

  Engine::LocalDateTime _nowTime{};  // the minimum date until set
  std::vector<DateCallBackInfo> _listDateCallBackInfo;
  int32_t _nPrevDay = 0;
  float _nOneSecond = 0;
  int _fixedListener = 0;
  Engine::Application* _app = nullptr;
};

}  // namespace WenloSoft
