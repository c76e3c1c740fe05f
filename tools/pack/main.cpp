// tuffle-pack: builds the packaged-data folder from authoring folders, checks one, lists one.
//
//   tuffle-pack build --in ROOT [--in ROOT2 ...] --out DIR [--jobs N] [--zstd-level L]
//                    (--zstd-level: 9 by default; 19 makes pictures ~12% smaller, ~15x slower)
//   tuffle-pack check [--verbose] DIR   (--verbose: also the measured values behind the verdicts;
//                                       check --passes lists the check passes)
//   tuffle-pack list DIR
//
// Exit status: 0 when clean, 1 when faults were found (each is printed), 2 for a bad command line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "pack/Build.h"
#include "pack/Check.h"
#include "pack/CheckNotes.h"
#include "pack/List.h"
#include "platform/core/Log.h"

namespace {

int Usage(const char* problem) {
  if (problem) std::fprintf(stderr, "tuffle-pack: %s\n", problem);
  std::fprintf(stderr,
               "usage: tuffle-pack build --in ROOT [--in ROOT2 ...] --out DIR [--jobs N] [--zstd-level L]\n"
               "       tuffle-pack check [--verbose] DIR\n"
               "       tuffle-pack check --passes\n"
               "       tuffle-pack list DIR\n");
  return 2;
}

int Finish(const Pack::Report& report, const char* what) {
  report.Print();
  if (report.Clean()) return 0;
  std::fprintf(stderr, "tuffle-pack: %s found %zu fault%s\n", what, report.Faults().size(),
               report.Faults().size() == 1 ? "" : "s");
  return 1;
}

int RunBuild(const std::vector<std::string_view>& args) {
  Pack::BuildOptions options;
  options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (size_t i = 0; i < args.size(); ++i) {
    bool hasValue = i + 1 < args.size();
    if (args[i] == "--in" && hasValue) {
      options.roots.emplace_back(args[++i]);
    } else if (args[i] == "--out" && hasValue) {
      options.out = std::string(args[++i]);
    } else if (args[i] == "--jobs" && hasValue) {
      char* end = nullptr;
      std::string value(args[++i]);
      long jobs = std::strtol(value.c_str(), &end, 10);
      if (*end != '\0' || jobs < 1 || jobs > 256) return Usage("--jobs takes a number from 1 to 256");
      options.jobs = static_cast<int>(jobs);
    } else if (args[i] == "--zstd-level" && hasValue) {
      char* end = nullptr;
      std::string value(args[++i]);
      long level = std::strtol(value.c_str(), &end, 10);
      if (*end != '\0' || level < 1 || level > 22) return Usage("--zstd-level takes a number from 1 to 22");
      options.zstdLevel = static_cast<int>(level);
    } else {
      return Usage(("unknown or incomplete option " + std::string(args[i])).c_str());
    }
  }
  if (options.roots.empty()) return Usage("build needs at least one --in ROOT");
  if (options.out.empty()) return Usage("build needs --out DIR");
  options.progress = ::isatty(STDOUT_FILENO) == 1;
  Pack::Report report;
  bool written = Pack::Build(options, report);
  int status = Finish(report, "build");
  if (!written) std::fprintf(stderr, "tuffle-pack: the output folder %s is incomplete\n", options.out.c_str());
  else if (status != 0) std::fprintf(stderr, "tuffle-pack: %s was written but is not fit to ship\n", options.out.c_str());
  return written ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") return Usage(nullptr);
  std::string_view command = args[0];
  args.erase(args.begin());
  if (command == "build") return RunBuild(args);
  if (command == "check" && args.size() == 1 && args[0] == "--passes") {
    for (const auto& pass : Pack::CheckPasses()) std::printf("%-14s %s\n", pass.name, pass.description);
    return 0;
  }
  const bool verbose = command == "check" && !args.empty() && args[0] == "--verbose";
  if (verbose) args.erase(args.begin());
  if ((command == "check" || command == "list") && args.size() == 1) {
    // The faults carry the archive layer's reasons; its own log lines would only repeat them.
    Engine::Log::SetEcho(false);
    Pack::Report report;
    if (command == "check") {
      if (verbose) Pack::SetNoteSink([](const std::string& note) { std::printf("note: %s\n", note.c_str()); });
      Pack::Check(std::string(args[0]), report);
      return Finish(report, "check");
    }
    // A listing shows what could be read; its faults are printed but only check judges them.
    Pack::List(std::string(args[0]), stdout, report);
    report.Print();
    return 0;
  }
  return Usage(("unknown command " + std::string(command)).c_str());
}
