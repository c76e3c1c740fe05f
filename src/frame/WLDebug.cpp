/*
 * Passes the game's lines to the engine's log, reading the switch at each information or warning
 * call. The overloads that take a screen element drop it and call the plain ones, so each level
 * has a single place that decides and writes.
 */
#include "frame/WLDebug.h"

#include "platform/core/Log.h"

namespace WenloSoft {

void WLDebug::Log(std::string_view message) {
  if (bWrite.load()) Engine::Log::Info(message);
}
void WLDebug::Log(std::string_view message, const Engine::GameObject*) { Log(message); }

void WLDebug::LogWarning(std::string_view message) {
  if (bWrite.load()) Engine::Log::Warning(message);
}
void WLDebug::LogWarning(std::string_view message, const Engine::GameObject*) { LogWarning(message); }

void WLDebug::LogError(std::string_view message) { Engine::Log::Error(message); }
void WLDebug::LogError(std::string_view message, const Engine::GameObject*) { LogError(message); }

void WLDebug::LogException(const std::exception& exception) {
  Engine::Log::Write(Engine::LogLevel::Exception, exception.what());
}
void WLDebug::LogException(const std::exception& exception, const Engine::GameObject*) { LogException(exception); }

// Settled when this file is compiled: TUFFLE_DEV_BUILD gives true even with NDEBUG defined.
bool WLDebug::isDebugBuild() {
#if defined(TUFFLE_DEV_BUILD) || !defined(NDEBUG)
  return true;
#else
  return false;
#endif
}

}  // namespace WenloSoft
