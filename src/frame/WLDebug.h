// WLDebug: the game's one logger. Every diagnostic line of the game goes through it to the
// engine's log (Engine::Log) at its level. Information and warning lines are written only while
// the write switch (bWrite) is on; error lines and exceptions are always written.
// Used by every game module; the texts of error lines are the game's own and quoted exactly.
#pragma once

#include <atomic>
#include <exception>
#include <string_view>

namespace Engine {
class GameObject;
}

namespace WenloSoft {

class WLDebug {
 public:
  // Information and warning level, only while the switch is on. `context` is the screen element
  // the line is about; the engine's log has no use for it and writes the message alone.
  static void Log(std::string_view message);
  static void Log(std::string_view message, const Engine::GameObject* context);
  static void LogWarning(std::string_view message);
  static void LogWarning(std::string_view message, const Engine::GameObject* context);
  // Always written, at error level, as the message's text.
  static void LogError(std::string_view message);
  static void LogError(std::string_view message, const Engine::GameObject* context);
  // Always written as an exception entry (the exception's what()).
  static void LogException(const std::exception& exception);
  static void LogException(const std::exception& exception, const Engine::GameObject* context);

  // Sets the write switch.
  static void EnableLog(bool enable) { bWrite.store(enable); }
  static bool IsLogEnabled() { return bWrite.load(); }
  // True in development builds (NDEBUG not defined, or TUFFLE_DEV_BUILD set).
  static bool isDebugBuild();

  // The write switch: on at start. Atomic because a line may be written from a worker thread.
  static inline std::atomic<bool> bWrite{true};
};

}  // namespace WenloSoft
