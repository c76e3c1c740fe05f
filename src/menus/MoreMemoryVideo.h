// The memory video files: an episode's video is "<intro_movie>.mp4" in the "Memory" folder of the
// packaged-data folder. Shared by the episode popup before a first stage and the memories viewer.
// The name comes from a table, so it is used only as a plain file name inside that folder.
#pragma once

#include <cstdint>
#include <string>

namespace WenloSoft::MemoryVideo {

inline constexpr const char* FOLDER = "Memory";
inline constexpr const char* EXTENSION = ".mp4";

// The episode's video file, or "" with an error line naming why: no such episode row, a row
// naming no video ("-999" or empty), or a name that is not a plain file name. `who` starts the
// line ("PopupEpisode", "MemoryDetailView").
std::string PathOf(int32_t episode, const char* who);
// The file is there (anything but a folder); otherwise an error line naming it.
bool Exists(const std::string& path, int32_t episode, const char* who);

}  // namespace WenloSoft::MemoryVideo
