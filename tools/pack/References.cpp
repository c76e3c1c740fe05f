/*
 * Gathers references by a depth-first walk that appends to the caller's vector. A document nested
 * too deeply stops the walk with false, and references appended before that point stay in the
 * vector.
 */
#include "pack/References.h"

namespace Pack {

namespace {
// Bounds the recursion, and so the stack: the root is depth 0, a value at depth 256 is still
// visited, one at 257 fails.
constexpr int kMaxDepth = 256;

struct KeyKind {
  std::string_view key;
  ReferenceKind kind;
};
constexpr KeyKind kKeys[] = {{"sprite", ReferenceKind::Sprite},
                             {"texture", ReferenceKind::Texture},
                             {"asset", ReferenceKind::Asset},
                             {"prefab", ReferenceKind::Prefab},
                             {"spriteSheet", ReferenceKind::SpriteSheet}};

bool Walk(const Engine::Json::Value& value, std::vector<Reference>& out, int depth) {
  if (depth > kMaxDepth) return false;
  if (value.is_object()) {
    // A reference needs a sole member with a string value: {"sprite":"a"} counts, while
    // {"sprite":"a","x":1} is walked as an ordinary object, as is a single member with an unlisted
    // key.
    if (value.size() == 1 && value.begin().value().is_string()) {
      const std::string& key = value.begin().key();
      for (const auto& k : kKeys) {
        if (key == k.key) {
          out.push_back({k.kind, value.begin().value().get<std::string>()});
          return true;
        }
      }
    }
    for (const auto& member : value) {
      if (!Walk(member, out, depth + 1)) return false;
    }
  } else if (value.is_array()) {
    for (const auto& item : value) {
      if (!Walk(item, out, depth + 1)) return false;
    }
  }
  return true;
}
}  // namespace

const char* ReferenceKindName(ReferenceKind kind) {
  switch (kind) {
    case ReferenceKind::Sprite: return "sprite";
    case ReferenceKind::Texture: return "texture";
    case ReferenceKind::Asset: return "asset";
    case ReferenceKind::Prefab: return "prefab";
    case ReferenceKind::SpriteSheet: return "sprite sheet";
  }
  return "?";
}

bool CollectReferences(const Engine::Json::Value& value, std::vector<Reference>& out) { return Walk(value, out, 0); }

}  // namespace Pack
