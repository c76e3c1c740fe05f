// Enumerations and small records shared by the archive loaders and their archive records.
#pragma once

namespace WenloSoft {

enum class E_AssetBundleType { JSON_DATA = 0, RESOURCE = 1 };

enum class E_AssetBundleDataState { UNLOAD = 0, LOADING = 1, LOADED = 2 };

// Shared flag an archive hands to the dependencies it opens over frames: set when the
// dependency was already LOADING when asked (so the archive does not wait for it; two archives
// that depend on each other would otherwise wait for each other forever).
struct DependencyAssetBundleLoadState {
  bool isLoading = false;
};

// The kinds of asset an archive yields (see Assets.h).
enum class AssetKind { Any, Text, Bytes, Texture, SpriteSheet, Sprite, AudioClip, ObjectAsset, Prefab };

const char* AssetKindName(AssetKind kind);

}  // namespace WenloSoft
