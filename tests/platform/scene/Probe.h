// A component that records every lifecycle hook into a shared log, as "<object>.<hook>".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace Engine::Probes {

inline std::vector<std::string>& ProbeLog() {
  static std::vector<std::string> log;
  return log;
}

class Probe : public Component {
 public:
  std::string tag;  // serialized: identifies the probe in the log (else the object's name)
  int value = 0;
  std::function<void(Probe&, const char*)> onHook;  // test-specific reaction to a hook

  template <class V>
  void VisitFields(V& v) {
    v("tag", tag);
    v("value", value);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

 protected:
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }

 private:
  void Record(const char* hook) {
    ProbeLog().push_back((tag.empty() ? gameObject()->name() : tag) + "." + hook);
    if (onHook) onHook(*this, hook);
  }
};

inline void RegisterProbe() { ComponentRegistry::Instance().Register<Probe>("Probe"); }

}  // namespace Engine::Probes
