// The game's start on a pack (the packaged-data folder given as the first argument; default the
// demo pack when it is built, else the tiny one), each figure against its floor in the same run:
//  - BM_StartToTouchScreen: the real tuffle process, headless, a first start in a new user
//    folder, from launch (the dynamic loader included) to the title's touch screen;
//  - BM_StartToStage: `tuffle --level 1` from launch to the stage's first playable frame;
//  - BM_ReadAndDecodeTitle / BM_ReadAndDecodeStage: opening the archives that start reads,
//    reading the same entries and decoding the same textures (KTX2) and sounds, in this process. What a
//    start reads is recorded once, before the benchmarks, by a child of this program that runs
//    the same start in its own process with the archives' read observer.
// The manual clock makes the title's waits (the company card's 1.5 s) a fixed number of frames;
// the figures are wall time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/Host.h"
#include "content/Assets.h"
#include "platform/archive/ZipArchive.h"
#include "platform/audio/AudioClip.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string g_data;
std::string g_tuffle = std::string(TUFFLE_BINARY_DIR) + "/bin/tuffle";
fs::path g_work;

struct Start {
  const char* name;
  std::vector<std::string> flags;  // beyond --headless --quiet --data --user --script
  std::string until;               // the log line that ends the start
};

const Start kTitle{"title", {}, "InitScreen: step 4"};
const Start kStage{"stage", {"--level", "1"}, "Stage 1: playable"};

fs::path ScriptFor(const Start& start) {
  const fs::path path = g_work / (std::string(start.name) + ".script");
  std::ofstream(path) << "wait-log 30 " << start.until << "\nquit\n";
  return path;
}

std::vector<std::string> Arguments(const Start& start, const fs::path& user) {
  std::vector<std::string> args{
      "--headless", "--quiet", "--seed",      "1",        "--data",
      g_data,       "--user",  user.string(), "--script", ScriptFor(start).string()};
  args.insert(args.end(), start.flags.begin(), start.flags.end());
  return args;
}

// Runs a program with the arguments, stdout and stderr to /dev/null; answers its exit code.
int RunProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A new user folder for each run: every start is a first start.
fs::path FreshUser() {
  static int n = 0;
  const fs::path user = g_work / ("user" + std::to_string(++n));
  fs::remove_all(user);
  return user;
}

void TimeStart(benchmark::State& state, const Start& start) {
  for (auto _ : state) {
    const auto args = Arguments(start, FreshUser());
    const auto began = std::chrono::steady_clock::now();
    const int code = RunProgram(g_tuffle, args);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    if (code != 0) {
      state.SkipWithError("the start did not reach its end (run the same tuffle command to see why)");
      return;
    }
  }
}

// archive path -> entries, as recorded by the child.
using Reads = std::map<std::string, std::vector<std::string>>;

Reads RecordReads(const Start& start) {
  const fs::path out = g_work / (std::string(start.name) + ".reads");
  std::vector<std::string> args{"--record-reads", start.name, out.string(), g_data};
  Reads reads;
  if (RunProgram("/proc/self/exe", args) != 0) return reads;
  std::ifstream in(out);
  std::string archive, entry;
  while (std::getline(in, archive, '\t') && std::getline(in, entry)) reads[archive].push_back(entry);
  return reads;
}

void ReadAndDecode(benchmark::State& state, const Start& start) {
  static std::map<std::string, Reads> recorded;
  if (!recorded.count(start.name)) recorded[start.name] = RecordReads(start);
  const Reads& reads = recorded[start.name];
  if (reads.empty()) {
    state.SkipWithError("the start's reads could not be recorded");
    return;
  }
  size_t bytes = 0, textures = 0, clips = 0;
  for (auto _ : state) {
    bytes = textures = clips = 0;
    std::vector<uint8_t> buffer;
    for (const auto& [path, entries] : reads) {
      auto zip = Engine::ZipArchive::OpenFile(path);
      if (!zip) continue;
      for (const std::string& entry : entries) {
        if (!zip->Read(entry, buffer)) continue;
        bytes += buffer.size();
        if (entry.ends_with(".ktx2") && WenloSoft::AssetDecode::DecodeTexture(entry, buffer, path))
          ++textures;
        const bool sound = entry.ends_with(".ogg") || entry.ends_with(".wav") || entry.ends_with(".mp3");
        if (sound && Engine::AudioClip::FromBytes(entry, buffer)) ++clips;
      }
    }
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["textures"] = static_cast<double>(textures);
  state.counters["clips"] = static_cast<double>(clips);
}

void BM_StartToTouchScreen(benchmark::State& state) {
  TimeStart(state, kTitle);
}
void BM_ReadAndDecodeTitle(benchmark::State& state) {
  ReadAndDecode(state, kTitle);
}
void BM_StartToStage(benchmark::State& state) {
  TimeStart(state, kStage);
}
void BM_ReadAndDecodeStage(benchmark::State& state) {
  ReadAndDecode(state, kStage);
}
BENCHMARK(BM_StartToTouchScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReadAndDecodeTitle)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToStage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReadAndDecodeStage)->Unit(benchmark::kMillisecond)->Iterations(10);

// The child: runs one start in this process and writes every archive entry it read, once each.
int RecordReadsOfOneStart(const std::string& which, const std::string& out, const std::string& data) {
  g_data = data;
  g_work = fs::path(out).parent_path();
  const Start& start = which == "stage" ? kStage : kTitle;
  std::mutex lock;
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<std::pair<std::string, std::string>> order;
  Engine::ZipArchive::SetReadObserver([&](const std::string& archive, std::string_view entry) {
    std::lock_guard guard(lock);
    if (seen.emplace(archive, std::string(entry)).second) order.emplace_back(archive, std::string(entry));
  });
  std::vector<std::string> args = Arguments(start, FreshUser());
  WenloSoft::App::CommandLineError error;
  auto commandLine = WenloSoft::App::ParseCommandLine(args, error);
  if (!commandLine) return 2;
  int code = 0;
  {
    WenloSoft::App::Host host(*commandLine);
    code = host.Run();
  }
  Engine::ZipArchive::SetReadObserver({});
  std::ofstream file(out);
  for (const auto& [archive, entry] : order) file << archive << '\t' << entry << '\n';
  return code == 0 && file ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--record-reads")
    return RecordReadsOfOneStart(argv[2], argv[3], argv[4]);
  const std::string demo = std::string(TUFFLE_BINARY_DIR) + "/data/demo";
  g_data = fs::exists(demo) ? demo : std::string(TUFFLE_BINARY_DIR) + "/data/tiny";
  if (argc > 1 && argv[1][0] != '-') {
    g_data = argv[1];
    --argc;
    ++argv;
  }
  g_work = fs::temp_directory_path() / ("tuffle-bench-boot-" + std::to_string(::getpid()));
  fs::create_directories(g_work);
  std::fprintf(stderr, "bench_boot: pack %s\n", g_data.c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(g_work);
  return 0;
}
