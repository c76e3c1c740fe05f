// Reference objects inside prefabs and object assets: {"sprite":N}, {"texture":N}, {"asset":N},
// {"prefab":N} and {"spriteSheet":N}, each an object with that one member holding a name. The
// builder follows them to find an archive's dependencies; the checker reports the dangling ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace Pack {

enum class ReferenceKind { Sprite, Texture, Asset, Prefab, SpriteSheet };

struct Reference {
  ReferenceKind kind;
  std::string name;
};

const char* ReferenceKindName(ReferenceKind kind);

// Appends every reference object found anywhere in value, in document order. Answers false
// when the document nests deeper than the walker follows (a fault of the file).
bool CollectReferences(const Engine::Json::Value& value, std::vector<Reference>& out);

}  // namespace Pack
