// Small file helpers of the content generator: folders, whole-file text and bytes, copies.
// Every failure logs a line naming the path and answers false / empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Contentgen {

bool MakeDirs(const std::string& dir);
bool WriteText(const std::string& path, const std::string& text);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::optional<std::string> ReadText(const std::string& path);

}  // namespace Contentgen
