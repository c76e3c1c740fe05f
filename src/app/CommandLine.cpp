/*
 * Turns the flags of `tuffle` into a CommandLine in one pass over the arguments, where a flag that
 * needs a value also consumes the argument after it. Two lambdas fetch that value, as text or as a
 * range-checked number, and write the message when it is missing or bad. The first error ends the
 * parse without a result. Settings that depend on two flags are settled after the loop.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>

#include "platform/core/Random.h"

namespace WenloSoft::App {

namespace {
// For empty text strtoll answers 0 and leaves end on the terminator, so it is refused first. errno
// is cleared beforehand because strtoll sets it on overflow but never resets it. Text after the
// digits fails the end test: "12a" stops at 'a'. On failure out keeps its old value.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" as the
// height, which ParseInt refuses. w and h are written only after both parts pass.
bool ParseScreen(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long long pw = 0, ph = 0;
  if (!ParseInt(text.substr(0, x), 64, 16384, pw) || !ParseInt(text.substr(x + 1), 64, 16384, ph)) return false;
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}
}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, CommandLineError& error) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Captures i by reference, so ++i makes the loop pass over the value. The next argument is
    // taken whatever it looks like: "--script --quiet" gives the script path "--quiet".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error.message = flag + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](long long min, long long max, long long& out) {
      std::string text;
      if (!value(text)) return false;
      if (!ParseInt(text, min, max, out)) {
        error.message = flag + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                        ", not '" + text + "'";
        return false;
      }
      return true;
    };
    long long n = 0;
    if (flag == "--headless") {
      cl.headless = true;
    } else if (flag == "--script") {
      if (!value(cl.scriptPath)) return std::nullopt;
      cl.headless = true;
    } else if (flag == "--seed") {
      if (!number(0, INT64_MAX, n)) return std::nullopt;
      // The range starts at 0, so the cast to unsigned keeps the value.
      cl.seed = static_cast<uint64_t>(n);
    } else if (flag == "--data") {
      if (!value(cl.dataDir)) return std::nullopt;
    } else if (flag == "--user") {
      if (!value(cl.userDir)) return std::nullopt;
    } else if (flag == "--screen") {
      std::string text;
      if (!value(text)) return std::nullopt;
      if (!ParseScreen(text, cl.screenWidth, cl.screenHeight)) {
        error.message = "--screen takes WIDTHxHEIGHT (64 to 16384 each), not '" + text + "'";
        return std::nullopt;
      }
    } else if (flag == "--autoplay") {
      if (!number(1, 100000, n)) return std::nullopt;
      cl.autoplayStages = static_cast<int>(n);
      cl.directStart = true;
    } else if (flag == "--level") {
      // "next": the first level the player has not cleared, as the lobby would play it.
      if (i + 1 < args.size() && args[i + 1] == "next") {
        // Skips "next" by hand, since the value lambda is not called on this path. 0 can stand for
        // it because a typed level starts at 1.
        ++i;
        cl.level = 0;
      } else {
        if (!number(1, 100000, n)) return std::nullopt;
        cl.level = static_cast<int>(n);
      }
      cl.directStart = true;
    } else if (flag == "--prefabs") {
      if (!value(cl.prefabDir)) return std::nullopt;
    } else if (flag == "--scene") {
      if (!value(cl.scene)) return std::nullopt;
    } else if (flag == "--quiet") {
      cl.quiet = true;
    } else if (flag == "--export-save") {
      if (!value(cl.exportSave)) return std::nullopt;
    } else if (flag == "--import-save") {
      if (!value(cl.importSave)) return std::nullopt;
    } else if (flag == "--window") {
      cl.window = true;
    } else if (flag == "--help" || flag == "-h") {
      // Parsing goes on after --help, so a bad flag later in the line still ends in an error.
      cl.help = true;
    } else if (flag == "--help-script") {
      cl.helpScript = true;
    } else {
      error.message = "unknown flag '" + flag + "' (see --help)";
      return std::nullopt;
    }
  }
  // Done after the loop so that --window wins wherever it stands: in "--window --script a" the
  // script sets headless last, and this clears it.
  if (cl.window) cl.headless = false;
  if (!cl.exportSave.empty() && !cl.importSave.empty()) {
    error.message = "--export-save and --import-save go one at a time";
    return std::nullopt;
  }
  return cl;
}

uint64_t RunSeed(const CommandLine& commandLine) {
  // Tests whether a seed was given, not its value, so --seed 0 counts. Without one each call draws
  // anew, so a caller must keep the answer rather than ask twice.
  return commandLine.seed ? *commandLine.seed : Engine::Random::FreshSeed();
}

std::string CommandLineHelp() {
  // The parser does not read this text, so a new flag or a changed default must be entered here
  // too.
  return
      "usage: tuffle [flags]\n"
      "  --headless        no window, no sound device, a virtual clock (1/60 s a frame)\n"
      "  --script FILE     run an automation script headless (see --help-script); exit 0 when\n"
      "                    every expectation held, 1 at the first that did not, 2 for a bad script\n"
      "  --autoplay N      play N stages by tapping their pieces, then quit\n"
      "  --level N         open the stage of level N directly, past the title and the lobby\n"
      "                    (--level next: the first level not cleared yet)\n"
      "  --seed N          make every random draw repeatable (without it each launch draws\n"
      "                    anew and logs its seed as \"seed N\")\n"
      "  --data DIR        packaged-data folder (default: the first of data, ../share/tuffle/data and\n"
      "                    ../data beside the program)\n"
      "  --user DIR        user data folder: settings, saves, logs (default: $XDG_DATA_HOME/tuffle)\n"
      "  --screen WxH      window or virtual screen size (default 1280x720)\n"
      "  --prefabs DIR     read screen templates from a folder of .prefab files (engine tests)\n"
      "  --scene NAME      start in scene NAME: 01_Title (the default start: the title runs the\n"
      "                    boot), 02_Lobby after the content loads, or a scene of --prefabs\n"
      "  --quiet           log to the log file only\n"
      "  --window          run a script or autoplay in a window with the real clock and the sound\n"
      "                    device (a capture of the sound: SDL_AUDIODRIVER=disk)\n"
      "  --help-script     list the automation script commands\n"
      "  --export-save FILE  write the progress of the user folder to FILE (the user-data text)\n"
      "  --import-save FILE  take the progress of FILE into the user folder after checking it; the\n"
      "                    progress before is kept as progress-before-import-<time>.json there\n";
}

}  // namespace WenloSoft::App
