// Where a table lookup was called from, for the lookup's error report: std::source_location
// where the standard library provides it, else the same three values from the compiler's
// builtins (clang 14 with libstdc++ 12 has no std::source_location). Used by the data tables.
#pragma once

#include <cstdint>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace WenloSoft {

#if defined(__cpp_lib_source_location)
using CallerLocation = std::source_location;
#else
struct CallerLocation {
  static constexpr CallerLocation current(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                          uint_least32_t line = __builtin_LINE()) noexcept {
    CallerLocation here;
    here._file = file;
    here._function = function;
    here._line = line;
    return here;
  }
  constexpr uint_least32_t line() const noexcept { return _line; }
  constexpr uint_least32_t column() const noexcept { return 0; }
  constexpr const char* file_name() const noexcept { return _file; }
  constexpr const char* function_name() const noexcept { return _function; }

 private:
  const char* _file = "";
  const char* _function = "";
  uint_least32_t _line = 0;
};
#endif

}  // namespace WenloSoft
