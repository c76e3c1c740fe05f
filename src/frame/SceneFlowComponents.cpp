#include "data/WLDataManager.h"
#include "data/WLStringIds.h"
#include "frame/GlobalManager.h"
#include "frame/Loading.h"
#include "frame/LoadingManager.h"
#include "platform/device/NativeDialog.h"
#include "platform/scene/ComponentRegistry.h"

namespace WenloSoft {

namespace {
// The no-connection message (string 90007) with its one button (90005). It goes through the
// platform's one-button dialog until the popup stack's OK popup takes it over.
void ShowNoConnection() {
  auto text = [](int32_t id) {
    const WLData_stringtableRow* row = WLDataManager::Instance().GetstringtableRow(id);
    return row ? row->GetLocalString() : std::string{};
  };
  Engine::Device::Dialog().Show("Tuffle", text(WLStringIds::NETWORK_ERROR), text(WLStringIds::CONFIRM), {});
}
}  // namespace

void RegisterSceneFlowComponents() {
  static const bool registered = [] {
    auto& r = Engine::ComponentRegistry::Instance();
    r.Register<GlobalManager>("GlobalManager");
    r.Register<LoadingManager>("LoadingManager");
    Loading::SetNoConnectionPopup(ShowNoConnection);
    return true;
  }();
  (void)registered;
}

}  // namespace WenloSoft
