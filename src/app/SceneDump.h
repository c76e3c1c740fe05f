// The scene tree as JSON, for the automation script's `dump` and for the determinism hash:
// every element of the loaded scene and the kept objects with its name, active flags, screen
// rectangle, shown text and components with their serialized values.
#pragma once

#include <cstdint>

#include "platform/json/Json.h"

namespace WenloSoft::App {

Engine::Json::Value DumpScene();
// A 64-bit FNV-1a hash of DumpScene()'s compact text: equal scene states give equal hashes.
uint64_t HashScene();

}  // namespace WenloSoft::App
