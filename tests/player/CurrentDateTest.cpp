/*
 * Drives a date widget on a manually stepped application with a fixed local time, so each expected
 * string is exact. Every test builds its widget tree, steps frames and reads the label texts back.
 * The fixed time is process-wide state, which the fixture clears after each test. Changing it
 * alone alters no label; the text follows at the widget's next refresh.
 */
#include "player/CurrentDate.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/LocalTime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

namespace WenloSoft {
namespace {

class CurrentDateTest : public ::testing::Test {
 protected:
  void TearDown() override { Engine::LocalTime::SetFixed(std::nullopt); }
  static void SetNow(int month, int day, int hour, int minute) {
    Engine::LocalDateTime t;
    t.year = 2026;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    Engine::LocalTime::SetFixed(t);
  }
  // The widget with its labels one level down, as the screens lay it out.
  CurrentDate* Make(bool active = true) {
    // The active state is set on the root before the labels and the widget are attached, so a
    // hidden widget is hidden from its first moment.
    auto* root = Engine::GameObject::Create("Date");
    root->SetActive(active);
    auto* frame = Engine::GameObject::Create("frame", root);
    Engine::GameObject::Create("_txtTime", frame)->AddComponent<Engine::Text>();
    Engine::GameObject::Create("_txtDate", frame)->AddComponent<Engine::Text>();
    return root->AddComponent<CurrentDate>();
  }
  Engine::ScopedApp app;
};

TEST_F(CurrentDateTest, ShowsTheLocalTimeAndRefreshesEverySecondWhileVisible) {
  SetNow(3, 1, 9, 3);
  CurrentDate* date = Make();
  app->Tick();
  EXPECT_EQ(date->txtTime()->text, "09:03");
  EXPECT_EQ(date->txtDate()->text, "Sunday, March 1");

  SetNow(3, 1, 9, 4);
  app->RunFrames(58);  // under one second of the 1/60 s manual clock
  EXPECT_EQ(date->txtTime()->text, "09:03");
  // Frames add up: 58 are 0.97 s and still show 09:03, and two more make a full 60, so the new
  // minute must appear.
  app->RunFrames(2);
  EXPECT_EQ(date->txtTime()->text, "09:04");

  // A paused game (time scale 0) keeps the clock running.
  app->GetTime().SetTimeScale(0);
  SetNow(3, 1, 9, 5);
  app->RunFrames(61);
  EXPECT_EQ(date->txtTime()->text, "09:05");
  app->GetTime().SetTimeScale(1);

  // Hidden: no refresh; shown again: at once.
  date->gameObject()->SetActive(false);
  SetNow(4, 2, 10, 0);
  app->RunFrames(120);
  EXPECT_EQ(date->txtTime()->text, "09:05");
  date->gameObject()->SetActive(true);
  // No frame runs between the activation and this check, so the refresh has to happen inside
  // SetActive itself.
  EXPECT_EQ(date->txtTime()->text, "10:00");
  EXPECT_EQ(date->txtDate()->text, "Thursday, April 2");
}

TEST_F(CurrentDateTest, WithoutItsLabelsItSaysSoAndStaysQuiet) {
  Engine::LogCapture log;
  auto* root = Engine::GameObject::Create("Bare");
  root->AddComponent<CurrentDate>();
  // 70 frames pass the one-second mark, so a periodic refresh also falls due without labels to
  // write to.
  app->RunFrames(70);
  EXPECT_TRUE(log.Contains("CurrentDate"));
  EXPECT_TRUE(log.Contains("no label _txtTime or _txtDate"));
}

}  // namespace
}  // namespace WenloSoft
