// Where the sound players get their clips: an asset of the resource archives loaded over frames
// with its dependencies (AudioClipAsset). The answer comes on a later frame with the clip, or
// with none when the archive has no such clip or it does not decode; an archive that never
// answers leaves the request waiting. Tests install a source of their own to time the answers.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/audio/AudioClip.h"

namespace WenloSoft {

using SoundClipCallback = std::function<void(Engine::AudioClipPtr clip)>;
using SoundClipSource = std::function<void(const std::string& assetName, SoundClipCallback onLoaded)>;

// Installs a source (none: back to the resource archives); answers the previous one.
SoundClipSource SetSoundClipSource(SoundClipSource source);
// Requests the clip of an asset name from the installed source.
void RequestSoundClip(const std::string& assetName, SoundClipCallback onLoaded);

}  // namespace WenloSoft
