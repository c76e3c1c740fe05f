// The two hooks through which the data module reaches modules that are built around it:
//  - the text-asset source: fetches a text asset of the JSON data archive by asset name
//    (the archive loader installs itself here; tests install fixture texts);
//  - the fixed-step runner: runs an action at the next fixed simulation step (the main-thread
//    queue installs itself here; tests install a fake step runner).
// Logging of the data module also lives here, behind one function, so the switch to the game's
// debug log is one line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace WenloSoft {

using TextAssetSource = std::function<std::optional<std::string>(const std::string& assetName)>;
using FixedStepRunner = std::function<void(std::function<void()> action)>;

// Installs the text-asset source; answers the previous one. With none installed every fetch
// answers none.
TextAssetSource SetTextAssetSource(TextAssetSource source);
// The text of a text asset, or none when the archive has no such asset.
std::optional<std::string> FetchTextAsset(const std::string& assetName);

// Installs the fixed-step runner; answers the previous one. With none installed actions are
// posted to the engine's main-thread hand-off (they run at the start of the next frame).
FixedStepRunner SetFixedStepRunner(FixedStepRunner runner);
void RunAtNextFixedStep(std::function<void()> action);

namespace DataLog {
// Error lines of the data module (always written).
void Error(std::string_view text);
}  // namespace DataLog

}  // namespace WenloSoft
