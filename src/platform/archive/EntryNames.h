// Names inside content archives: which entry names a reader accepts, how an asset name comes
// from a file name, which archive names are allowed, and the authoring-path prefix of each
// family. Shared by the archive reader, tuffle-pack and the game's archive loaders.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Entry-path prefix of every archive entry: "Assets/WorkAssets/AssetBundle/".
inline constexpr std::string_view kArchiveEntryRoot = "Assets/WorkAssets/AssetBundle/";
// Family folder names below that prefix.
inline constexpr std::string_view kJsonDataFamily = "JsonData";
inline constexpr std::string_view kResourceFamily = "Resource";

// A relative path of non-empty parts joined by '/', none of them "." or "..", no backslash,
// no drive letter, no NUL. Anything else is refused as an archive entry name.
bool IsSafeEntryName(std::string_view name);

// Lower-case ASCII letters, digits, '_' and '-'; not empty.
bool IsValidArchiveName(std::string_view name);

// The asset name of a path: its file name up to the first '.' ("a/HideStage_7.asset" ->
// "HideStage_7").
std::string AssetNameOf(std::string_view path);

// The file name of a path (after the last '/').
std::string_view FileNameOf(std::string_view path);

// "Assets/WorkAssets/AssetBundle/<family>/<archive>/<relativePath>".
std::string ArchiveEntryPath(std::string_view family, std::string_view archive, std::string_view relativePath);

}  // namespace Engine
