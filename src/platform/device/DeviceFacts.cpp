/*
 * Holds one DeviceFacts value for the whole process, default-filled on first use and replaced
 * whole by SetFacts.
 */
#include "platform/device/DeviceFacts.h"

namespace Engine::Device {
namespace {
DeviceFacts& Current() {
  static DeviceFacts facts;
  return facts;
}
}  // namespace

const DeviceFacts& Facts() { return Current(); }
void SetFacts(const DeviceFacts& facts) { Current() = facts; }

}  // namespace Engine::Device
