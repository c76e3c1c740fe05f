// The fault list of a tuffle-pack run: build and check add every fault they find (and keep
// going), then print them and choose the exit code from the count.
#pragma once

#include <string>
#include <vector>

namespace Pack {

class Report {
 public:
  void Fault(std::string text) { _faults.push_back(std::move(text)); }
  void Warning(std::string text) { _warnings.push_back(std::move(text)); }
  const std::vector<std::string>& Faults() const { return _faults; }
  const std::vector<std::string>& Warnings() const { return _warnings; }
  bool Clean() const { return _faults.empty(); }
  // True when some fault contains text (tests).
  bool HasFault(const std::string& text) const;
  // Writes "warning: ..." and "fault: ..." lines to stderr.
  void Print() const;

 private:
  std::vector<std::string> _faults;
  std::vector<std::string> _warnings;
};

}  // namespace Pack
