// Small file helpers shared by the device and service backends: the check that keeps an
// untrusted name inside its folder, atomic whole-file writes and bounded whole-file reads.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Files {

// True for a name that is exactly one path component and safe on every desktop file system:
// 1 to 255 bytes, not "." or "..", not starting with '.', no '/', '\\', ':', NUL or control
// character. Used for every name that comes from outside (saved games, gallery files, albums).
bool IsPlainName(std::string_view name);

// Writes the bytes to a temporary file next to path, flushes it to the disk, renames it over
// path and flushes the folder, so a crash leaves either the old file or the new one whole.
// Answers false with a log line (the old file untouched) when any step fails.
bool WriteAtomically(const std::string& path, std::string_view bytes);

// The whole file, or none (with a log line unless it is simply missing) when it cannot be read
// or is larger than maxBytes.
std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes);

// Creates the folder and its parents (mode 0700 for new ones); answers whether it exists now.
bool EnsureFolder(const std::string& path);

}  // namespace Engine::Files
