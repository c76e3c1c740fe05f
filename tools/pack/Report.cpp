/*
 * Searches and prints the collected messages: warnings come first, each list in insertion order.
 */
#include "pack/Report.h"

#include <cstdio>

namespace Pack {

bool Report::HasFault(const std::string& text) const {
  for (const auto& f : _faults) {
    // Case-sensitive substring match; empty text matches any fault.
    if (f.find(text) != std::string::npos) return true;
  }
  return false;
}

void Report::Print() const {
  for (const auto& w : _warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
  for (const auto& f : _faults) std::fprintf(stderr, "fault: %s\n", f.c_str());
}

}  // namespace Pack
