// The one place where the content archives are connected to the rest of the game:
// - the data tables' text source -> the JSON-data loader's GetAssetFromAssetBundle<TextAsset>
//   (the text is copied and the asset released at once, so the archive closes when unused);
// - the data module's fixed-step runner -> MainThreadQueue::AddThread;
// - the scene manager's prefab source and asset resolver -> the resource archives.
// Called by the boot sequence after ResourceManager::Initialize (and by tests).
#pragma once

namespace WenloSoft {

class ResourceManager;

void ConnectContent(ResourceManager& manager);
// Removes every hook ConnectContent installed (tests, shutdown).
void DisconnectContent();

}  // namespace WenloSoft
