/*
 * Carries out a checked script line by line against the application. RunFile loads the text and
 * RunSource parses it, then calls a line's handler and reads the StepResult to decide whether to
 * stop, fail or run frames. Input handlers only start a gesture on the shared ScriptedInput and
 * return; RunSource then runs frames until that input is no longer busy, so the next line sees its
 * effect. Waiting goes through RunFramesUntil, which is where the application ticks. Expectations
 * look at the scene, log or settings store as they stand between frames.
 */
#include "ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "SceneDump.h"
#include "platform/core/Log.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace WenloSoft::App {

namespace {
// A wait longer than this much virtual time is a script fault, not something to sit through.
constexpr long long kMaxFramesPerLine = 60LL * 60 * 30;

// Does no checking of its own: ParseScript has already refused words that are not numbers for the
// argument kinds that need one.
double ToNumber(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}
int ToInt(const std::string& text) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

// Many handlers capture this runner, so the command set must not be used after the runner is gone
// or from a copy of it.
ScriptRunner::ScriptRunner(Engine::Application& app, Engine::ScriptedInput& input)
    : _app(app), _input(input) {
  RegisterStandardCommands();
}

Engine::GameObject* ScriptRunner::FindElement(const std::string& path) {
  return Engine::Scenes().FindPath(path);
}

// Reads the text through the serialized fields, so it works for any component type that writes a
// "text" string. A "text" field of another type is passed over, and *text is left untouched when
// the answer is false.
bool ScriptRunner::ElementText(const Engine::GameObject& element, std::string* text) {
  for (const auto& component : element.components()) {
    Engine::Json::Value fields = Engine::Json::Value::object();
    component->WriteFields(fields);
    auto it = fields.find("text");
    if (it != fields.end() && it->is_string()) {
      *text = it->get<std::string>();
      return true;
    }
  }
  return false;
}

void ScriptRunner::RegisterStandardCommands() {
  using K = ArgKind;
  _commands.Add("frames", {K::Int}, "frames N: run N frames", [](const ScriptLine& l) {
    StepResult r;
    r.waitFrames = ToInt(l.args[0]);
    // The parser accepts negative whole numbers, so the sign is checked here. A count of 0 is
    // allowed and runs no frame.
    return r.waitFrames < 0 ? Fail("frames takes a count of 0 or more") : r;
  });
  _commands.Add("wait", {K::Number}, "wait S: run frames until S more seconds of virtual time have passed",
                [](const ScriptLine& l) {
                  StepResult r;
                  r.waitSeconds = ToNumber(l.args[0]);
                  return r.waitSeconds < 0 ? Fail("wait takes seconds of 0 or more") : r;
                });
  _commands.Add("wait-log", {K::Number, K::Rest},
                "wait-log S TEXT: run frames until a log line containing TEXT is written, at most S seconds "
                "(fails after that); for runs in a window, whose real clock makes fixed waits unreliable",
                [](const ScriptLine& l) {
                  StepResult r;
                  r.waitSeconds = ToNumber(l.args[0]);
                  std::string text = l.args[1];
                  // The text is copied into the condition because it is called after this handler
                  // has returned. It is tested before the first frame, so a line logged earlier
                  // satisfies the wait at once.
                  r.waitUntil = [text] { return Engine::Log::HasLineContaining(text); };
                  // Zero is refused here, unlike in wait, since here the seconds are a deadline
                  // and not a pause.
                  return r.waitSeconds <= 0 ? Fail("wait-log takes seconds above 0") : r;
                });
  _commands.Add("tap", {K::Path}, "tap PATH: press and release at the centre of the active element PATH",
                [this](const ScriptLine& l) { return Tap(l); });
  _commands.Add(
      "tapxy", {K::Number, K::Number},
      "tapxy X Y: press and release at a screen point (pixels, top-left origin)",
      [this](const ScriptLine& l) {
        _input.Tap({static_cast<float>(ToNumber(l.args[0])), static_cast<float>(ToNumber(l.args[1]))});
        return StepResult{};
      });
  _commands.Add("drag", {K::Number, K::Number, K::Number, K::Number, K::Number},
                "drag X1 Y1 X2 Y2 S: one finger from X1 Y1 to X2 Y2 over S seconds",
                [this](const ScriptLine& l) {
                  // No wait is returned although the drag takes time: RunSource keeps running
                  // frames while the input is busy, and so covers its length.
                  _input.Drag({float(ToNumber(l.args[0])), float(ToNumber(l.args[1]))},
                              {float(ToNumber(l.args[2])), float(ToNumber(l.args[3]))}, ToNumber(l.args[4]));
                  return StepResult{};
                });
  _commands.Add("pinch", {K::Number, K::Number, K::Number, K::Number},
                "pinch X Y FACTOR S: two fingers around X Y, their distance growing by FACTOR over S seconds",
                [this](const ScriptLine& l) {
                  _input.Pinch({float(ToNumber(l.args[0])), float(ToNumber(l.args[1]))},
                               float(ToNumber(l.args[2])), ToNumber(l.args[3]));
                  return StepResult{};
                });
  _commands.Add(
      "wheel", {K::Number, K::Number, K::Number},
      "wheel X Y DELTA: mouse wheel at X Y with the right button held", [this](const ScriptLine& l) {
        _input.Wheel({float(ToNumber(l.args[0])), float(ToNumber(l.args[1]))}, float(ToNumber(l.args[2])));
        return StepResult{};
      });
  _commands.Add("key", {K::Word},
                "key NAME: press and release a key or controller button (up, enter, tab, h, pad-a...)",
                [this](const ScriptLine& l) {
                  Engine::Key key;
                  // The parser only knows that this is a word, so an unknown key name is found
                  // when the line is reached and ends the script with 1, not 2.
                  if (!Engine::KeyFromName(l.args[0], &key)) return Fail("no key named " + l.args[0]);
                  _input.Press(key);
                  return StepResult{};
                });
  _commands.Add("hold", {K::Word, K::Number},
                "hold NAME S: hold a key or controller button down for S seconds",
                [this](const ScriptLine& l) {
                  Engine::Key key;
                  if (!Engine::KeyFromName(l.args[0], &key)) return Fail("no key named " + l.args[0]);
                  const double seconds = ToNumber(l.args[1]);
                  if (!(seconds > 0)) return Fail("hold takes seconds above 0");
                  _input.Hold(key, seconds);
                  return StepResult{};
                });
  _commands.Add(
      "stick", {K::Word, K::Number, K::Number},
      "stick AXIS V S: a controller axis (left-x, left-y, right-x, right-y, left-trigger, right-trigger) "
      "at V for S seconds, then back to 0",
      [this](const ScriptLine& l) {
        Engine::Axis axis;
        if (!Engine::AxisFromName(l.args[0], &axis)) return Fail("no axis named " + l.args[0]);
        const double seconds = ToNumber(l.args[2]);
        if (!(seconds > 0)) return Fail("stick takes seconds above 0");
        _input.Stick(axis, static_cast<float>(ToNumber(l.args[1])), seconds);
        return StepResult{};
      });
  _commands.Add(
      "expect-focus", {K::Word},
      "expect-focus NAME|none: the element that has the keyboard and controller focus is NAME, or none",
      [](const ScriptLine& l) {
        const Engine::EventSystem* events = Engine::EventSystem::current();
        // With no event system, or with nothing selected, the focus reads as "none", so
        // "expect-focus none" holds in both cases.
        const Engine::Selectable* focus = events ? events->selected() : nullptr;
        const std::string have = focus ? focus->gameObject()->name() : "none";
        if (have == l.args[0]) return StepResult{};
        return Fail("the focus is on " + have);
      });
  _commands.Add("back", {}, "back: the device back key goes down in the next frame",
                [this](const ScriptLine&) {
                  _input.Back();
                  return StepResult{};
                });
  _commands.Add("focus", {K::Int}, "focus 0|1: application focus lost (0) or gained (1)",
                [this](const ScriptLine& l) {
                  _app.NotifyFocus(ToInt(l.args[0]) != 0);
                  // Any value other than 0 counts as gained.
                  return StepResult{};
                });
  _commands.Add("pause", {K::Int}, "pause 1|0: application paused (1) or resumed (0)",
                [this](const ScriptLine& l) {
                  _app.NotifyPause(ToInt(l.args[0]) != 0);
                  return StepResult{};
                });
  _commands.Add("quit", {}, "quit: the application is told to quit; the script ends",
                [this](const ScriptLine&) {
                  _app.Quit();
                  StepResult r;
                  // The flag makes RunSource return 0 straight after this handler, with no further
                  // frame and no later line.
                  r.quit = true;
                  return r;
                });
  // The optional rest guarantees a third argument, which Expect reads even for "expect PATH
  // active".
  _commands.Add("expect", {K::Path, K::Word, K::OptionalRest},
                "expect PATH active|inactive|missing | expect PATH text TEXT: the state or the text of the "
                "element PATH",
                [this](const ScriptLine& l) { return Expect(l); });
  _commands.Add("expect-scene", {K::Word}, "expect-scene NAME: the active scene is NAME",
                [](const ScriptLine& l) {
                  const std::string& name = Engine::Scenes().activeSceneName();
                  return name == l.args[0] ? StepResult{} : Fail("the active scene is \"" + name + "\"");
                });
  _commands.Add(
      "expect-log", {K::Rest}, "expect-log TEXT: a log line containing TEXT has been written since the start",
      [](const ScriptLine& l) {
        return Engine::Log::HasLineContaining(l.args[0]) ? StepResult{}
                                                         : Fail("no log line contains \"" + l.args[0] + "\"");
      });
  _commands.Add("expect-pref", {K::Word, K::Rest},
                "expect-pref KEY VALUE: the settings store holds VALUE under KEY",
                [this](const ScriptLine& l) { return ExpectPref(l); });
  _commands.Add("set-pref", {K::Word, K::Word, K::Rest},
                "set-pref KEY int|float|string VALUE: write and commit a settings value (string \"\": the empty text)",
                [this](const ScriptLine& l) { return SetPref(l); });
  _commands.Add("dump", {K::Rest}, "dump FILE: write the scene tree as JSON to FILE",
                [this](const ScriptLine& l) { return Dump(l); });
  _commands.Add("screenshot", {K::Rest},
                "screenshot FILE: write what the screen shows as PNG (needs a GL context)",
                [this](const ScriptLine& l) {
                  // The function is empty until the host sets it, and calling an empty
                  // std::function throws.
                  if (!screenshot) return Fail("no renderer: screenshots need a GL context");
                  return screenshot(l.args[0]) ? StepResult{} : Fail("the screenshot could not be written");
                });
  _commands.Add("echo", {K::Rest}, "echo TEXT: print TEXT", [](const ScriptLine& l) {
    std::printf("%s\n", l.args[0].c_str());
    // Flushing makes the text appear now even when stdout is a pipe, so it keeps its place among
    // the messages on stderr.
    std::fflush(stdout);
    return StepResult{};
  });
}

// expect PATH active | inactive | missing, or expect PATH text TEXT (the rest of the line).
StepResult ScriptRunner::Expect(const ScriptLine& l) {
  const std::string& path = l.args[0];
  const std::string& what = l.args[1];
  const std::string& rest = l.args[2];
  // A null result is not yet a failure, because "missing" asks for exactly that; the other forms
  // test it themselves.
  Engine::GameObject* element = FindElement(path);
  // Handled first because it is the only form that uses the rest of the line. The forms below
  // refuse trailing text, so a stray word cannot go unnoticed. With no TEXT given, the element's
  // text must be empty.
  if (what == "text") {
    if (!element) return Fail("no element " + path);
    std::string text;
    if (!ElementText(*element, &text)) return Fail(path + " shows no text");
    return text == rest ? StepResult{} : Fail(path + " shows \"" + text + "\"");
  }
  if (!rest.empty()) return Fail("unexpected '" + rest + "' after " + what);
  if (what == "active") {
    if (!element) return Fail(path + " is missing");
    // Uses the state in the hierarchy: an element whose own flag is on but whose parent is off
    // counts as inactive.
    return element->activeInHierarchy() ? StepResult{} : Fail(path + " is inactive");
  }
  if (what == "inactive") {
    if (!element) return Fail(path + " is missing");
    return !element->activeInHierarchy() ? StepResult{} : Fail(path + " is active");
  }
  if (what == "missing") return element ? Fail(path + " exists") : StepResult{};
  return Fail("expect takes active, inactive, missing or text, not '" + what + "'");
}

StepResult ScriptRunner::Tap(const ScriptLine& l) {
  Engine::GameObject* element = FindElement(l.args[0]);
  // FindElement prefers an active match, so an inactive result means that no element matching the
  // path is active.
  if (!element || !element->activeInHierarchy()) return Fail("no active element " + l.args[0]);
  // The point is worked out when the line runs, so an element that has moved since the last line
  // is tapped where it is now.
  _input.Tap(Engine::Canvas::CenterOnScreen(element->rectTransform()));
  return StepResult{};
}

StepResult ScriptRunner::ExpectPref(const ScriptLine& l) {
  auto& store = Engine::Settings();
  const std::string& key = l.args[0];
  const std::string& want = l.args[1];
  // The stored type, not the look of VALUE, decides how the two are compared.
  auto type = store.TypeOf(key);
  if (!type) return Fail("the settings store has no key " + key);
  std::string have;
  bool same = false;
  switch (*type) {
    case Engine::SettingType::Int:
      have = std::to_string(store.GetInt(key));
      // Compared as text, so "07" or "+7" does not match a stored 7.
      same = have == want;
      break;
    case Engine::SettingType::Float: {
      float v = store.GetFloat(key);
      std::ostringstream s;
      s << v;
      have = s.str();
      char* end = nullptr;
      double w = std::strtod(want.c_str(), &end);
      // Compared as numbers, since a float seldom equals its decimal text exactly: 0.1 is stored
      // as about 0.1000000015. The tolerance is 0.00001 up to a size of 1 and grows with the value
      // beyond that, so for 2000 it is 0.02. The rounded text in `have` serves only the failure
      // message.
      same = end && *end == '\0' && std::fabs(w - v) <= 1e-5 * std::max(1.0, std::fabs(w));
      break;
    }
    case Engine::SettingType::String:
      have = store.GetString(key);
      same = have == want;
      break;
  }
  return same ? StepResult{} : Fail(key + " holds " + have);
}

StepResult ScriptRunner::SetPref(const ScriptLine& l) {
  auto& store = Engine::Settings();
  const std::string& key = l.args[0];
  const std::string& type = l.args[1];
  const std::string& value = l.args[2];
  char* end = nullptr;
  if (type == "int") {
    long long v = std::strtoll(value.c_str(), &end, 10);
    // strtoll clamps values too big for 64 bits to its own limits. Those lie outside the 32-bit
    // range, so this one test also refuses overflow, and the cast below cannot lose digits.
    if (!end || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
      return Fail("'" + value + "' is not a 32-bit whole number");
    store.SetInt(key, static_cast<int>(v));
  } else if (type == "float") {
    float v = std::strtof(value.c_str(), &end);
    if (!end || *end != '\0') return Fail("'" + value + "' is not a number");
    store.SetFloat(key, v);
  } else if (type == "string") {
    // A line cannot end in an empty value: "" stands for the empty text.
    store.SetString(key, value == "\"\"" ? std::string() : value);
  } else {
    return Fail("set-pref takes int, float or string, not '" + type + "'");
  }
  return store.Commit() ? StepResult{} : Fail("the settings store could not commit");
}

StepResult ScriptRunner::Dump(const ScriptLine& l) {
  // Opening empties an existing file. Binary mode keeps line ends as single bytes, so the same
  // scene gives the same bytes on every platform.
  std::ofstream out(l.args[0], std::ios::binary);
  if (!out) return Fail("cannot write " + l.args[0]);
  out << Engine::Json::Write(DumpScene()) << '\n';
  return out ? StepResult{} : Fail("cannot write " + l.args[0]);
}

// The condition comes before the quit test, so a wait that is already satisfied runs no frame and
// succeeds even if the application has asked to quit.
bool RunFramesUntil(Engine::Application& app, const std::function<bool()>& done, long long maxFrames) {
  for (long long i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    if (app.quitRequested()) return false;
    // Under the real clock (a script in a window) frames keep the target rate (60 when the game
    // set none), so a frame budget means time as it does headless.
    const double frameStart = app.GetClock().Now();
    app.Tick();
    // Read after the tick, so a rate the game sets during this frame already applies to it.
    const int fps = app.GetTime().targetFrameRate() > 0 ? app.GetTime().targetFrameRate() : 60;
    // The pause is counted from the start of the frame, so the time spent in Tick is part of it:
    // at 60 frames a second, a tick of 5 ms leaves about 11.7 ms to sleep. A manual clock is not
    // slept on, so headless runs go as fast as they can.
    if (!app.GetClock().IsManual()) app.GetClock().SleepUntil(frameStart + 1.0 / fps);
  }
  // Asked once more because the last permitted frame may have made the condition true.
  return done();
}

int ScriptRunner::RunFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "script: cannot read %s\n", path.c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  return RunSource(text.str(), path);
}

int ScriptRunner::RunSource(const std::string& source, const std::string& origin) {
  ScriptError error;
  // The whole script is checked before the first handler runs, so a bad last line means that
  // nothing has been done yet.
  auto lines = ParseScript(source, _commands, error);
  if (!lines) {
    std::fprintf(stderr, "%s:%d: %s\n  %s\n", origin.c_str(), error.line, error.reason.c_str(),
                 error.text.c_str());
    return 2;
  }
  for (const ScriptLine& line : *lines) {
    // Find cannot answer null here: ParseScript accepted the line against this same set, and
    // commands are never removed.
    StepResult r = _commands.Find(line.command)->handler(line);
    if (!r.ok) {
      std::fprintf(stderr, "%s:%d: expectation failed: %s\n  %s\n", origin.c_str(), line.number,
                   r.message.c_str(), line.text.c_str());
      return 1;
    }
    if (r.quit) return 0;
    // Stays true when a line needs no frames. Once a stage below turns it false, the later stages
    // are skipped and the reason is sorted out at the end.
    bool advanced = true;
    if (r.waitUntil) {
      // The tiny allowance absorbs rounding in the summed frame times. Without it, sixty steps of
      // 1/60 could end just short of 1 second and cost an extra frame.
      double until = _app.GetTime().unscaledTime() + r.waitSeconds - 1e-9;
      // The result is not used, because true may mean either that the condition held or that the
      // time ran out. The condition is asked again below, and that answer alone decides, also
      // after a quit or at the frame limit.
      RunFramesUntil(
          _app, [&] { return r.waitUntil() || _app.GetTime().unscaledTime() >= until; }, kMaxFramesPerLine);
      if (!r.waitUntil()) {
        std::fprintf(stderr, "%s:%d: expectation failed: not reached in %g s\n  %s\n", origin.c_str(),
                     line.number, r.waitSeconds, line.text.c_str());
        return 1;
      }
    } else if (r.waitSeconds > 0) {
      double until = _app.GetTime().unscaledTime() + r.waitSeconds - 1e-9;
      // Virtual time normally ends this wait. The frame limit of 60 * 60 * 30 = 108000 frames,
      // half an hour at 60 a second, is the backstop if time stops advancing or the script asks
      // for too much.
      advanced = RunFramesUntil(
          _app, [&] { return _app.GetTime().unscaledTime() >= until; }, kMaxFramesPerLine);
    }
    if (advanced && r.waitFrames > 0) {
      // The target is fixed after any wait in seconds, so the frames come on top of it. For 3
      // frames at count 10 the target is 13. The limit is also 3, which is enough because
      // RunFramesUntil checks once more after its last frame; this relies on a tick raising the
      // count by one.
      long long target = _app.GetTime().frameCount() + r.waitFrames;
      advanced = RunFramesUntil(
          _app, [&] { return _app.GetTime().frameCount() >= target; }, r.waitFrames);
    }
    // Comes after the explicit waits, so frames already run for this line count towards finishing
    // the gesture. The next line starts only when the input is idle.
    if (advanced && _input.Busy())
      advanced = RunFramesUntil(
          _app, [&] { return !_input.Busy(); }, kMaxFramesPerLine);
    if (!advanced) {
      // RunFramesUntil answers false both for a quit and for the frame limit, and this tells them
      // apart. A quit ends the script with 0 and the remaining lines are not run; reaching the
      // limit is a failure.
      if (_app.quitRequested()) {
        std::fprintf(stderr, "%s:%d: the game quit during this line\n", origin.c_str(), line.number);
        return 0;
      }
      std::fprintf(stderr, "%s:%d: waited too long\n  %s\n", origin.c_str(), line.number, line.text.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace WenloSoft::App
