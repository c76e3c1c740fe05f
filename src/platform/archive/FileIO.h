// Whole-file reads with a size cap and atomic whole-file writes, for the archive reader, the
// manifest readers and tuffle-pack. A write goes to a temporary file in the same folder, is
// flushed to disk and then renamed over the target, so a reader never sees half a file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// Reads the whole file, refusing (with a log line naming the file) files over maxBytes or that
// cannot be read. Answers none on failure.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxBytes);
std::optional<std::string> ReadTextFile(const std::string& path, uint64_t maxBytes);

// Writes bytes to path atomically (temporary file, fsync, rename). Logs and answers false on
// failure; the previous file, if any, is left as it was.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);
bool WriteFileAtomically(const std::string& path, std::string_view text);

}  // namespace Engine
