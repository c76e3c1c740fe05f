// Force-included into the instrumented data sources of the fuzz build: clang 14 lacks
// __builtin_source_location, so libstdc++ 12's <source_location> declares nothing under it and
// the data module's lookups (which record their caller) do not compile. This supplies the same
// interface from the older builtins, only where the library leaves it out.
#pragma once

#include <cstdint>
#include <version>

#if defined(__clang__) && !__has_builtin(__builtin_source_location) && !defined(__cpp_lib_source_location)
#define TUFFLE_FUZZ_SOURCE_LOCATION_SHIM 1
namespace std {
struct source_location {
  static constexpr source_location current(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                           uint_least32_t line = __builtin_LINE()) noexcept {
    source_location here;
    here._file = file;
    here._function = function;
    here._line = line;
    return here;
  }
  constexpr source_location() noexcept = default;
  constexpr uint_least32_t line() const noexcept { return _line; }
  constexpr uint_least32_t column() const noexcept { return 0; }
  constexpr const char* file_name() const noexcept { return _file; }
  constexpr const char* function_name() const noexcept { return _function; }

 private:
  const char* _file = "";
  const char* _function = "";
  uint_least32_t _line = 0;
};
}  // namespace std
#endif
