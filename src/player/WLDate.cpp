/*
 * The clock is driven by a fixed-step listener that WenloAwake registers and Term removes.
 * FixedStep gathers step lengths, moves the time on by whole seconds, and after each such second
 * reports a day change first and then runs the timed callbacks that are due.
 */
#include "player/WLDate.h"

#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "player/DateText.h"

namespace WenloSoft {

namespace {
constexpr int64_t kFireWindowMillis = 5000;
constexpr float kStepTolerance = 1e-5f;
constexpr int64_t kDayMillis = 24 * 60 * 60 * 1000;
}  // namespace

void WLDate::WenloAwake() {
  // The clock runs for the rest of the run, across scene changes.
  Engine::GameObject::DontDestroyOnLoad(gameObject());
  _app = &gameObject()->manager().app();
  // The listener captures this, so Term has to remove it before the object goes away. A disabled
  // clock keeps its listener but stands still.
  _fixedListener = _app->AddFixedStepListener([this] {
    if (isActiveAndEnabled()) FixedStep(static_cast<float>(_app->GetTime().fixedDeltaTime()));
  });
}

void WLDate::Term() {
  if (_fixedListener && _app) _app->RemoveFixedStepListener(_fixedListener);
  _fixedListener = 0;
  _app = nullptr;
}

void WLDate::SetCurrentTime(const Engine::LocalDateTime& dateTime) {
  _nowTime = dateTime;
  // Keeps the day in step with the new time, so setting the clock is not itself reported as a day
  // change.
  _nPrevDay = dateTime.day;
}

void WLDate::AddDateCallBack(const Engine::LocalDateTime& target, std::function<void()> callback) {
  _listDateCallBackInfo.push_back({target, std::move(callback)});
}

void WLDate::FixedStep(float stepSeconds) {
  _nOneSecond += stepSeconds;
  // The tolerance absorbs the rounding of summed float steps: fifty steps of 0.02 make a second.
  if (_nOneSecond < 1 - kStepTolerance) return;
  _nOneSecond = 0;
  _nowTime = DateText::AddMilliseconds(_nowTime, 1000);
  if (_nowTime.day != _nPrevDay) {
    _nPrevDay = _nowTime.day;
    if (delegateChangeDay) delegateChangeDay();
  }
  CheckDateCallBacks();
}

void WLDate::CheckDateCallBacks() {
  if (_listDateCallBackInfo.empty()) return;
  const int64_t now = DateText::ToMilliseconds(_nowTime);
  const int64_t nowOfDay = now % kDayMillis;
  // Taken out first: a callback may add entries.
  std::vector<DateCallBackInfo> due;
  for (auto it = _listDateCallBackInfo.begin(); it != _listDateCallBackInfo.end();) {
    const int64_t target = DateText::ToMilliseconds(it->targetTime);
    // The comparison is strict: a target of 10:00:00 does not fire at that second but at 10:00:01,
    // when the times of day differ by 1000 ms, inside the window.
    if (now > target && nowOfDay - target % kDayMillis < kFireWindowMillis) {
      due.push_back(std::move(*it));
      it = _listDateCallBackInfo.erase(it);
    } else {
      ++it;
    }
  }
  // By now the due entries have left the member list, so callbacks that add to it cannot disturb
  // this loop.
  for (auto& info : due)
    if (info.callback) info.callback();
}

}  // namespace WenloSoft
