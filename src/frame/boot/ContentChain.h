// ContentChain: the boot's content steps, the one place that gets the game's content ready. The
// title screen runs it behind its company card; the host's direct starts (a stage, the lobby)
// and the tests run the same chain. Its steps run strictly one after the other, each when the
// one before has reported completion, and write these lines to the log:
//   1 the resource manager set up; "제이슨 버전 체크 시작"; the JSON-data archives' table
//   2 "제이슨 에셋번들 다운로드 시작"; the JSON-data archives fetched and indexed
//   3 "wldata 및 gameconfig 불러오기"; the configuration's load-complete hook set to step 4;
//     the eight data tables, which then hand over to the configuration (it fires the hook)
//   4 the hook cleared; step 5 queued on the main-thread queue (the next fixed step)
//   5 "리소스 번들 설정"; the resource index started, and without waiting for it
//     "리소스 버전체크 시작" and the resource archives' table
//   6 "리소스 에셋번들 다운로드"; the resource archives fetched and indexed
//   7 the player record, then the options (and with them the display language, stored or from
//     the system's language at the first start); "Sound 정보 가져오기"; "SoundInfo" loaded
//   8 the sound information parsed, the volumes set from the options, the start track playing
// A step that fails logs its fault and never reports completion; rather than wait for ever, the
// chain takes a step that has not completed within STEP_TIME_OUT seconds (unscaled game time)
// as failed, stops there and answers onDone(false, reason), the reason naming what is missing.
// The game's fixed step (GameConfig's) is set before the first step.
//
// ReadResourceIndex is the host's read of the resource archives' table and index before the
// first scene: the title scene and its company card are assets of those archives. The chain's
// steps 5 and 6 read them again; a second read keeps the archives already open.
// Main thread only; the chain runs on the persistent host and survives scene changes.
#pragma once

#include <functional>
#include <string>

namespace WenloSoft {

class ContentChain {
 public:
  ContentChain() = delete;

  using Done = std::function<void(bool ok, const std::string& reason)>;
  static constexpr double STEP_TIME_OUT = 10.0;

  // Starts the chain; onDone is called once, when step 8 is done or a step failed.
  static void Run(Done onDone);
  // The resource archives' table and index (see above); onDone once.
  static void ReadResourceIndex(Done onDone);

  // The chain has run to its end in this process (a later Run goes through the steps again,
  // which only re-read what is there).
  static bool IsDone() { return _bDone; }
  // The number of the step running (1..8), 0 before the first and after the last.
  static int CurrentStep() { return _step; }

 private:
  friend struct ContentChainSteps;
  static inline bool _bDone = false;
  static inline int _step = 0;
};

}  // namespace WenloSoft
