// tuffle-contentgen: makes the demo content (tables, stage pictures, screens, sounds, music,
// intro videos, wallpapers) as authoring folders for tuffle-pack.
//
//   tuffle-contentgen --out ROOT [--tiny|--full] [--seed N] [--tables DIR] [--jobs N]
//                     [--contact-sheet FILE] [--art DIR] [--ffmpeg PROGRAM] [--no-video]
//                     [--stage-screen PREFAB]
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "contentgen/Generator.h"
#include "platform/core/Log.h"

namespace {

// Goes to stderr, so stdout carries nothing but the closing summary line.
void Usage() {
  std::fputs(
      "usage: tuffle-contentgen --out ROOT [--tiny|--full] [--seed N] [--tables DIR] [--jobs N]\n"
      "                         [--contact-sheet FILE] [--art DIR] [--ffmpeg PROGRAM] [--no-video]\n"
      "                         [--stage-screen PREFAB]\n",
      stderr);
}

// Accepts text only when strtoll consumes it to the end, so "12x" fails, and leaves *out untouched
// on failure. A number too large for long long comes back clamped to the type's limit, which lies
// outside the ranges main passes and is therefore refused too.
bool ParseInt(const char* text, long long lo, long long hi, long long* out) {
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (!end || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a dying ffmpeg answers EPIPE instead of killing us
  Contentgen::GenerateOptions o;
  // hardware_concurrency may answer 0 when the count is unknown; max turns that into one job.
  o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  o.tablesDir = std::string(TUFFLE_SOURCE_DIR) + "/content/tables";
  o.stageScreen = std::string(TUFFLE_SOURCE_DIR) + "/content/Resource/ingame/03_Ingame.prefab";
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current option and moves i onto it, so the loop does not read
    // it again as an option. Answers nullptr when the option is the last argument.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    long long n = 0;
    if (a == "--out") {
      const char* v = value();
      // The comma expression prints the usage and then yields 2. Exit code 2 means a bad command
      // line, 1 a failed generation, 0 success.
      if (!v) return Usage(), 2;
      o.out = v;
    } else if (a == "--tiny") {
      o.size = Contentgen::PackSize::Tiny;
    } else if (a == "--full") {
      o.size = Contentgen::PackSize::Full;
    } else if (a == "--seed") {
      const char* v = value();
      if (!v || !ParseInt(v, 0, (1LL << 62), &n)) return Usage(), 2;
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--jobs") {
      const char* v = value();
      if (!v || !ParseInt(v, 1, 256, &n)) return Usage(), 2;
      o.jobs = static_cast<int>(n);
    } else if (a == "--tables" || a == "--contact-sheet" || a == "--art" || a == "--ffmpeg" || a == "--stage-screen") {
      // These options just store their text, and the conditional chain below picks the field. A
      // new option needs a place in both the condition above and the chain, or its value lands in
      // stageScreen.
      const char* v = value();
      if (!v) return Usage(), 2;
      (a == "--tables" ? o.tablesDir : a == "--contact-sheet" ? o.contactSheet : a == "--art" ? o.artRoot : a == "--ffmpeg" ? o.ffmpeg : o.stageScreen) = v;
    } else if (a == "--no-video") {
      o.videos = false;
    } else if (a == "--verbose") {
      verbose = true;
    } else {
      std::fprintf(stderr, "tuffle-contentgen: unknown option %s\n", a.c_str());
      Usage();
      return 2;
    }
  }
  if (o.out.empty()) {
    Usage();
    return 2;
  }
  // Progress is shown only on a terminal, so redirected output stays free of it.
  o.progress = ::isatty(STDOUT_FILENO) == 1;
  // Info lines (skipped clip-art) only with --verbose; warnings and errors always.
  Engine::Log::SetEcho(false);
  int listener = Engine::Log::AddListener([verbose](const Engine::LogLine& line) {
    if (verbose || line.level != Engine::LogLevel::Info) std::fprintf(stderr, "%s\n", line.text.c_str());
  });
  Contentgen::GenerateReport report;
  std::string error;
  bool ok = Contentgen::Generate(o, &report, &error);
  // Removed before the result is looked at, so the success and failure paths both leave no
  // listener behind.
  Engine::Log::RemoveListener(listener);
  if (!ok) {
    std::fprintf(stderr, "tuffle-contentgen: %s\n", error.c_str());
    return 1;
  }
  std::printf("tuffle-contentgen: %d pictures, %d episodes, %d tracks, %d effects, %d videos in %.1f s -> %s\n",
              report.pictures, report.episodes, report.tracks, report.effects, report.videos, report.seconds, o.out.c_str());
  return 0;
}
