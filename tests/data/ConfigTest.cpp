/*
 * Checks that a Config spreads its loading over fixed steps: the first step fetches the text and
 * fills the fields, the next one calls the completion. FakeStepRunner stands in for the
 * main-thread queue and ScopedTextAssets for the text source, so both have to be in place before
 * Load is called. The tests then advance by hand with Step and look at the fields of
 * SoundSettings, the completions and the log. GameConfig is the exception, as it completes within
 * the call.
 */
#include "data/Config.h"

#include <deque>

#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/GameConfig.h"
#include "platform/core/Log.h"

namespace WenloSoft {
namespace {

// Runs queued actions one per fixed step, as the main-thread queue does.
class FakeStepRunner {
 public:
  FakeStepRunner() {
    // The queued lambda holds this, so the runner must stay where it is for as long as it is
    // installed.
    _previous = SetFixedStepRunner([this](std::function<void()> action) { _queue.push_back(std::move(action)); });
  }
  // Puts the former runner back. Actions still queued are dropped without being run.
  ~FakeStepRunner() { SetFixedStepRunner(std::move(_previous)); }
  void Step() {
    if (_queue.empty()) return;
    // The action leaves the queue before it is called, because it may queue another one. That one
    // then waits for the next Step, which is how the fetch and the completion land in separate
    // steps. With an empty queue Step does nothing, so tests may step more often than needed.
    auto action = std::move(_queue.front());
    _queue.pop_front();
    action();
  }
  size_t Pending() const { return _queue.size(); }

 private:
  std::deque<std::function<void()>> _queue;
  FixedStepRunner _previous;
};

struct SoundSettings : Config<SoundSettings> {
  int channels = 2;
  float volume = 0.5f;
  std::string name = "default";
  int clears = 0;
  void Clear() override { ++clears; }
  // The strings are the member names looked for in the JSON text. The counter clears is left out,
  // so no text can change it.
  template <class V> void VisitFields(V& v) { v("channels", channels); v("volume", volume); v("name", name); }
};

TEST(ConfigLoad, FetchesAtTheNextStepFillsNamedFieldsAndCompletesAtTheStepAfter) {
  FakeStepRunner steps;
  Testing::ScopedTextAssets assets(Testing::TableTexts{{"SoundInfo", R"({"volume":0.25,"unknown":1})"}});
  SoundSettings config;
  int completions = 0;
  config.delegateLoadComplete = [&] { ++completions; };

  config.Load("SoundInfo");
  // Clear runs inside Load itself, before any step and before the text is known.
  EXPECT_EQ(config.clears, 1);
  EXPECT_EQ(config.jsonName(), "SoundInfo");
  EXPECT_TRUE(assets.Asked().empty());  // nothing happens before the step

  steps.Step();
  EXPECT_EQ(assets.Asked(), std::vector<std::string>{"SoundInfo"});
  EXPECT_FLOAT_EQ(config.volume, 0.25f);
  EXPECT_EQ(config.channels, 2);  // not named by the text: unchanged
  EXPECT_EQ(config.name, "default");
  EXPECT_EQ(completions, 0);

  steps.Step();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(steps.Pending(), 0u);
}

TEST(ConfigLoad, MissingOrBrokenTextIsLoggedAndNeverCompletes) {
  struct Case {
    Testing::TableTexts texts;
    std::string expected;
  };
  // In order: no text at all, text that breaks off, and valid JSON that is not an object.
  const Case cases[] = {
      {{}, "Config: the JSON data archive has no text asset \"SoundInfo\""},
      {{{"SoundInfo", "{\"volume\":"}}, "Config: SoundInfo.json  Parse error: line 1"},
      {{{"SoundInfo", "[1,2]"}}, "Config: SoundInfo.json  Parse error: the text is not an object"},
  };
  for (const auto& c : cases) {
    FakeStepRunner steps;
    Testing::ScopedTextAssets assets(c.texts);
    Engine::LogCapture log;
    SoundSettings config;
    bool completed = false;
    config.delegateLoadComplete = [&] { completed = true; };
    config.Load("SoundInfo");
    // A good load needs two steps. Four are run so that a late completion would be seen too.
    for (int i = 0; i < 4; ++i) steps.Step();
    EXPECT_FALSE(completed) << c.expected;
    EXPECT_TRUE(log.Contains(c.expected)) << c.expected;
    EXPECT_FLOAT_EQ(config.volume, 0.5f);
  }
}

TEST(ConfigLoad, WrongTypedMemberIsReportedAndKeepsItsValue) {
  FakeStepRunner steps;
  Testing::ScopedTextAssets assets(Testing::TableTexts{{"SoundInfo", R"({"channels":"six","name":"hall"})"}});
  Engine::LogCapture log;
  SoundSettings config;
  config.Load("SoundInfo");
  steps.Step();
  EXPECT_EQ(config.channels, 2);
  // The wrong member is passed over by itself: the one after it in the text is still taken.
  EXPECT_EQ(config.name, "hall");
  EXPECT_TRUE(log.Contains("Config: SoundInfo.json member \"channels\" expected a whole number, found string"));
}

TEST(ConfigLoad, ObjectDestroyedBeforeItsStepDropsTheQueuedWork) {
  FakeStepRunner steps;
  Testing::ScopedTextAssets assets(Testing::TableTexts{{"SoundInfo", R"({"volume":1})"}});
  bool completed = false;
  {
    SoundSettings config;
    config.delegateLoadComplete = [&] { completed = true; };
    config.Load("SoundInfo");
    steps.Step();  // parsed; the completion is queued
  }
  // The config is gone while its completion is still queued, so this step has to drop the action
  // without touching the object.
  steps.Step();
  EXPECT_FALSE(completed);
  {
    SoundSettings config;
    config.Load("SoundInfo");
  }
  steps.Step();
  // The one request comes from the first block. The second config was destroyed before its fetch
  // step.
  EXPECT_TRUE(assets.Asked().size() == 1u);  // the second fetch never ran
}

TEST(GameConfigLoadJson, CallsTheCompletionAtOnceWhenSet) {
  FakeStepRunner steps;
  GameConfig& config = GameConfig::Instance();
  // The instance is shared by the whole program, so the test starts from a known state.
  config.delegateLoadComplete = nullptr;
  config.LoadJson();  // nothing set: nothing happens
  int calls = 0;
  config.delegateLoadComplete = [&] { ++calls; };
  config.LoadJson();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(steps.Pending(), 0u);  // in the same step, nothing queued
  // The callback refers to the local calls and must not stay in the shared instance after the test
  // ends.
  config.delegateLoadComplete = nullptr;
  EXPECT_FLOAT_EQ(config.blackCoverDefaultAlpha, 0.8f);
}

}  // namespace
}  // namespace WenloSoft
