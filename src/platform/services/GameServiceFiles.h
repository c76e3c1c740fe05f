// The local game service's file helpers: reading a JSON document of its folder, writing one
// atomically, and moving a damaged file aside. Used by LocalGameService only.
#pragma once

#include <optional>
#include <string>

#include "platform/json/Json.h"

namespace Engine::GameServiceFiles {

enum class ReadResult { Ok, Missing, Damaged };

// Reads and parses the file (at most maxBytes). A damaged file is moved aside with a log line,
// so the next write starts a fresh one and the old bytes are kept.
ReadResult ReadJson(const std::string& path, size_t maxBytes, Json::Value& out);
bool WriteJson(const std::string& path, const Json::Value& value);
// Renames the file to "<path>.corrupt-<time>"; answers the new path, empty when it failed.
std::string MoveAside(const std::string& path);

}  // namespace Engine::GameServiceFiles
