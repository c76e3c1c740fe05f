/*
 * Steps a game clock by hand and checks how it counts seconds, crosses midnight, runs timed
 * callbacks and outlives scene changes, then checks the two text lines made from a date. Most
 * clock tests use a local WLDate: they set a start time, call FixedStep with a chosen length and
 * read nowTime. One test uses the shared instance instead, which the application's own ticks
 * advance. The fixture therefore has to create the application before it asks for that instance.
 */
#include "player/WLDate.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "player/DateText.h"

namespace WenloSoft {
namespace {

// Fills the six calendar fields from the largest unit to the smallest, without a range check, so
// the caller has to pass a real date.
Engine::LocalDateTime At(int year, int month, int day, int hour, int minute, int second) {
  Engine::LocalDateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

// Members are initialised in the order of declaration, so app must stay above clock: Instance() is
// called while the application already exists. The reference does not own the clock.
class WLDateTest : public ::testing::Test {
 protected:
  Engine::ScopedApp app;
  WLDate& clock = *WLDate::Instance();
};

TEST_F(WLDateTest, AdvancesOneSecondEachTimeTheStepsReachASecond) {
  // Step length -> steps per clock second (the remainder is dropped each time).
  const std::pair<float, int> cases[] = {{0.3f, 4}, {0.2f, 5}, {0.02f, 50}, {1.0f, 1}, {0.7f, 2}, {2.5f, 1}};
  // With steps of 0.3 the sum is 0.9 after three and 1.2 after four, so the fourth advances the
  // clock and the 0.2 left over is dropped. A step of 2.5 likewise counts as one second, not two.
  for (auto [step, steps] : cases) {
    WLDate fresh;
    fresh.SetCurrentTime(At(2026, 12, 23, 10, 0, 0));
    // Dropping the remainder shows from the second round on: if 0.2 were carried over, three steps
    // of 0.3 would already reach 1.1 and the clock would be early.
    for (int round = 1; round <= 3; ++round) {
      for (int i = 1; i < steps; ++i) fresh.FixedStep(step);
      EXPECT_EQ(fresh.nowTime().second, round - 1) << step;
      fresh.FixedStep(step);
      EXPECT_EQ(fresh.nowTime().second, round) << step;
    }
  }
}

TEST_F(WLDateTest, PassingMidnightCallsTheDayChangeOnce) {
  struct Case {
    Engine::LocalDateTime start;
    Engine::LocalDateTime after3s;
  };
  const Case cases[] = {
      {At(2026, 12, 23, 23, 59, 58), At(2026, 12, 24, 0, 0, 1)},
      {At(2026, 12, 31, 23, 59, 59), At(2027, 1, 1, 0, 0, 2)},
      {At(2028, 2, 28, 23, 59, 59), At(2028, 2, 29, 0, 0, 2)},  // leap year
      {At(2027, 2, 28, 23, 59, 59), At(2027, 3, 1, 0, 0, 2)},
      {At(2026, 1, 31, 23, 59, 59), At(2026, 2, 1, 0, 0, 2)},  // same day number would hide a month change
  };
  for (const Case& c : cases) {
    WLDate fresh;
    int changes = 0;
    fresh.delegateChangeDay = [&] { ++changes; };
    fresh.SetCurrentTime(c.start);
    // Three steps carry the clock past midnight and a little beyond: 23:59:58 goes to 23:59:59,
    // 00:00:00 and 00:00:01. A callback that ran again after midnight would raise the count above
    // one.
    for (int i = 0; i < 3; ++i) fresh.FixedStep(1.0f);
    const auto& now = fresh.nowTime();
    EXPECT_EQ(std::tie(now.year, now.month, now.day, now.hour, now.minute, now.second),
              std::tie(c.after3s.year, c.after3s.month, c.after3s.day, c.after3s.hour, c.after3s.minute,
                       c.after3s.second));
    EXPECT_EQ(changes, 1) << c.start.ToIso8601();
  }
  // The unset clock (the minimum date) runs too; no callback set is fine.
  WLDate unset;
  // 86400 steps of one second make a full day, so the clock moves from the first day of the
  // minimum date to the second.
  for (int i = 0; i < 86400; ++i) unset.FixedStep(1.0f);
  EXPECT_EQ(unset.nowTime().day, 2);
}

TEST_F(WLDateTest, RunsOnTheApplicationsFixedStepAndSurvivesSceneChanges) {
  EXPECT_EQ(WLDate::Instance(), &clock);
  EXPECT_NE(Engine::Scenes().keptObjects().rootCount(), 0);
  EXPECT_EQ(clock.gameObject()->name(), "WLDate");
  app->GetTime().SetFixedDeltaTime(0.2);
  clock.SetCurrentTime(At(2026, 12, 23, 12, 0, 0));
  // The wait is counted in fixed steps from here, so earlier steps do not matter. At 0.2 seconds,
  // five steps make a clock second and 25 make the 5 expected below, although a scene is loaded in
  // between.
  const long long stepsBefore = app->GetTime().fixedStepCount();
  Engine::Scenes().RegisterScene("Other", [] {});
  Engine::Scenes().LoadScene("Other");
  while (app->GetTime().fixedStepCount() - stepsBefore < 25) app->Tick();
  EXPECT_EQ(WLDate::Instance(), &clock);
  EXPECT_EQ(clock.nowTime().second, 5);

  // A second clock object stays idle and unregistered.
  auto* other = Engine::GameObject::Create("AnotherDate");
  WLDate* second = other->AddComponent<WLDate>();
  second->SetCurrentTime(At(2026, 1, 1, 0, 0, 0));
  for (int i = 0; i < 10; ++i) app->Tick();
  EXPECT_EQ(second->nowTime().second, 0);
  EXPECT_EQ(WLDate::Instance(), &clock);
}

TEST_F(WLDateTest, DateCallBacksFireOnceJustAfterTheirTime) {
  WLDate fresh;
  fresh.SetCurrentTime(At(2026, 12, 23, 8, 0, 0));
  int fired = 0, stale = 0;
  // After two steps the clock equals the target, which is not yet later; the third step makes it
  // 8:00:03 and the callback runs.
  fresh.AddDateCallBack(At(2026, 12, 23, 8, 0, 2), [&] { ++fired; });
  fresh.AddDateCallBack(At(2026, 12, 23, 7, 0, 0), [&] { ++stale; });  // long past by time of day: never
  for (int i = 0; i < 2; ++i) fresh.FixedStep(1.0f);
  EXPECT_EQ(fired, 0) << "not later than the target yet";
  fresh.FixedStep(1.0f);
  EXPECT_EQ(fired, 1);
  for (int i = 0; i < 10; ++i) fresh.FixedStep(1.0f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(stale, 0);
  // The callback that fired has left the list, while the one for seven o'clock is still held, so
  // one remains.
  EXPECT_EQ(fresh.dateCallBackCount(), 1u);
}

TEST(DateText, LinesOfTheDateWidget) {
  struct Case {
    Engine::LocalDateTime time;
    const char* timeLine;
    const char* dateLine;
  };
  // Hours and minutes are padded to two digits but the day is not, and seconds are cut off, not
  // rounded: 07:05:59 stays "07:05". No weekday is passed in, so it has to be worked out from the
  // date.
  const Case cases[] = {
      {At(2026, 3, 1, 9, 3, 0), "09:03", "Sunday, March 1"},
      {At(2026, 12, 18, 7, 5, 59), "07:05", "Friday, December 18"},
      {At(2027, 1, 2, 23, 59, 0), "23:59", "Saturday, January 2"},
      {At(2028, 2, 29, 0, 0, 0), "00:00", "Tuesday, February 29"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateText::TimeLine(c.time), c.timeLine);
    EXPECT_EQ(DateText::DateLine(c.time), c.dateLine);
  }
}

}  // namespace
}  // namespace WenloSoft
