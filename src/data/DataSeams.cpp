/*
 * Keeps the two hooks in function-local statics; each setter hands back the hook it replaces, so a
 * caller can put it back later.
 */
#include "data/DataSeams.h"

#include "frame/WLDebug.h"
#include "platform/core/MainThread.h"

namespace WenloSoft {

namespace {
// Built on first use, so a hook can be installed even during another file's static initialization.
TextAssetSource& Source() {
  static TextAssetSource source;
  return source;
}
FixedStepRunner& Runner() {
  static FixedStepRunner runner;
  return runner;
}
}  // namespace

TextAssetSource SetTextAssetSource(TextAssetSource source) {
  // The move leaves the stored function in an unspecified state, so the assignment must follow
  // before anything tests or calls it.
  TextAssetSource previous = std::move(Source());
  Source() = std::move(source);
  return previous;
}

std::optional<std::string> FetchTextAsset(const std::string& assetName) {
  if (!Source()) return std::nullopt;
  return Source()(assetName);
}

FixedStepRunner SetFixedStepRunner(FixedStepRunner runner) {
  FixedStepRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

void RunAtNextFixedStep(std::function<void()> action) {
  if (Runner()) {
    Runner()(std::move(action));
  } else {
    Engine::MainThread::Post(std::move(action));
  }
}

namespace DataLog {
// Becomes WLDebug::LogError once the frame's debug log exists.
void Error(std::string_view text) { WLDebug::LogError(text); }
}  // namespace DataLog

}  // namespace WenloSoft
