/*
 * Reads the cloud's record into MyInfo's server account, compares its progress with the device's
 * and copies one side over the other on request. Show, Save and Load share that account: Show and
 * Save fill it from cloud text and raise _hasCloudCopy, and Load takes the device's new record
 * from it without asking the cloud again. Show and Save raise the loading overlay first and lower
 * it again when the cloud answers. Their callbacks run later, so each holds a Ref to the page and
 * tests it before touching the page.
 */
#include "menus/SettingsReset.h"

#include <utility>

#include <fmt/format.h>

#include "data/WLStringIds.h"
#include "frame/GlobalManager.h"
#include "frame/ILobbyScreen.h"
#include "frame/Loading.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/popups/PopupSave.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/PopupTexts.h"
#include "frame/ui/WLText.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "player/MyInfo.h"
#include "player/ProgressCopy.h"
#include "player/UserDataText.h"
#include "services/WLCloudSave.h"

namespace WenloSoft {

namespace {
// Highest episode 3 and current level 42 give "3-42". The page compares records by this text
// alone, so records that differ only in other data count as equal.
std::string ProgressLine(const AccountProperties& record) {
  return fmt::format("{0}-{1}", record.highestEpisode(), record.currentLevel());
}

void ShowOk(const std::string& message) {
  if (PopupSingleton* popups = PopupSingleton::InstanceIfAny()) return popups->ShowOK(message, {});
  WLDebug::LogError("SettingsReset: no popup stack to show \"" + message + "\"");
}

// Hides the overlay, then shows the message in an OK popup.
void HideLoadingThenShow(const std::string& message) {
  // The popup opens from the overlay's own callback, after the hiding, and the lambda owns a copy
  // of the message because the caller's string may be gone by then.
  Loading::ShowLoading(false, [message](bool) { ShowOk(message); });
}

}  // namespace

void SettingsReset::WenloAwake() {
  Engine::GameObject& root = *gameObject();
  txtDevice = FindComponent<WLText>(root, "txtDevice");
  txtCloud = FindComponent<WLText>(root, "txtCloud");
  btnSave = FindComponent<Engine::Button>(root, "btnSave");
  btnLoad = FindComponent<Engine::Button>(root, "btnLoad");
  goConflict = FindElement(root, "goConflict");
  goSame = FindElement(root, "goSame");
  if (btnSave) btnSave->onClick.AddListener([this] { OnClickSave(); });
  if (btnLoad) btnLoad->onClick.AddListener([this] { OnClickLoad(); });
  // The pointers of absent elements are tested wherever they are used, so an incomplete page still
  // runs with the parts it has. goConflict and goSame are left out of this check.
  if (!txtDevice || !txtCloud || !btnSave || !btnLoad)
    WLDebug::LogError("SettingsReset: the page lacks one of txtDevice, txtCloud, btnSave, btnLoad");
}

void SettingsReset::Show() {
  Engine::Ref<SettingsReset> self = this;
  Loading::ShowLoading(true, [self](bool online) {
    if (!online || !self) return;
    // The opening step is stored rather than run, so the page appears only once the cloud has
    // answered.
    self->_actionDataLoadSuccess = [self] {
      if (self) {
        // The base class is named because a plain Show() would call this override and start
        // another cloud read.
        self->SettingsContentsBase::Show();
        if (self->onOpened) self->onOpened();
      }
      Loading::ShowLoading(false, {});
    };
    WLCloudSave::Instance()->LoadGameData(
        [self](const std::string& text) {
          if (!self) return;
          // The exchange empties the member before the call, so the opening step runs once even if
          // onOpened leads to another Show. The page opens before the text is parsed;
          // UpdateUserInfo below then writes the lines.
          if (auto opened = std::exchange(self->_actionDataLoadSuccess, {})) opened();
          // An empty slot (nothing saved yet) leaves the copy as it was; a refused text too.
          if (!text.empty() &&
              UserDataText::SetUserAccountFromJsonData(MyInfo::Instance().accountServer(), text))
            self->_hasCloudCopy = true;
          self->UpdateUserInfo();
        },
        [self](const std::string& message) {
          // Dropping the stored step keeps the page closed. The message is shown even when the
          // page itself is gone.
          if (self) self->_actionDataLoadSuccess = {};
          HideLoadingThenShow(message);
        });
  });
}

void SettingsReset::UpdateUserInfo() {
  MyInfo& info = MyInfo::Instance();
  const std::string device = ProgressLine(info.account());
  const std::string cloud = ProgressLine(info.accountServer());
  if (txtDevice) txtDevice->ChangeText(device);
  if (txtCloud) txtCloud->ChangeText(cloud);
  // Device "3-42" against cloud "3-40" shows goConflict and hides goSame; two equal lines do the
  // reverse.
  const bool differ = device != cloud;
  if (goConflict) goConflict->SetActive(differ);
  if (goSame) goSame->SetActive(!differ);
}

void SettingsReset::OnClickSave() {
  ConfirmThen(WLStringIds::SAVE_DATA_UPLOAD, &SettingsReset::Save);
}

void SettingsReset::Save() {
  Engine::Ref<SettingsReset> self = this;
  Loading::ShowLoading(true, [self](bool online) {
    if (!self) return;
    if (!online) {
      self->Hide();
      if (self->onClosed) self->onClosed();
      return;
    }
    WLCloudSave::Instance()->SaveGameData(
        [self](const std::string& text) {
          // The text is parsed before self is tested, so the shared server account is updated even
          // if the page has gone meanwhile.
          if (UserDataText::SetUserAccountFromJsonData(MyInfo::Instance().accountServer(), text) && self)
            self->_hasCloudCopy = true;
          Loading::ShowLoading(false, [self](bool) {
            ShowOk(PopupTexts::LocalString(WLStringIds::SAVE_DATA_UPLOAD_DONE));
            if (self) self->UpdateUserInfo();
          });
        },
        [](const std::string& message) { HideLoadingThenShow(message); });
  });
}

void SettingsReset::OnClickLoad() {
  ConfirmThen(WLStringIds::LOAD_DATA_FROM_SERVER, &SettingsReset::Load);
}

// Save and Load share this flow through a member function pointer. The player may confirm long
// after the click, so the page is held as a Ref and the call is skipped if it no longer exists.
void SettingsReset::ConfirmThen(int32_t messageId, void (SettingsReset::*confirmed)()) {
  PopupTexts::PlayEffect("menu_select");
  PopupSingleton* popups = PopupSingleton::InstanceIfAny();
  if (!popups) {
    WLDebug::LogError("SettingsReset: no popup stack for the confirmation");
    return;
  }
  Engine::Ref<SettingsReset> self = this;
  popups->Show<PopupSave>({}, [messageId, self, confirmed](PopupSave* popup) {
    popup
        ->Set(
            [self, confirmed] {
              if (self) (self.get()->*confirmed)();
            },
            {})
        ->SetMessage(PopupTexts::LocalString(messageId));
  });
}

void SettingsReset::Load() {
  if (!_hasCloudCopy) {
    WLDebug::LogWarning("SettingsReset: the cloud holds no saved progress; the device keeps its own");
    ShowOk(PopupTexts::LocalString(WLStringIds::SAVE_DATA_DOWNLOAD_NO_DATA));
    return;
  }
  MyInfo& info = MyInfo::Instance();
  // What the load replaces is kept first; without that copy nothing is replaced.
  if (!KeepProgressCopy("progress-before-cloud-load", info.account())) {
    ShowOk(PopupTexts::LocalString(WLStringIds::CLOUD_SAVE_FAILED));
    return;
  }
  // From here the device's former progress exists only in the file written above, which is why
  // that step must come first.
  info.account().OverWriteData(info.accountServer());
  UpdateUserInfo();
  GlobalManager* manager = GlobalManager::InstanceIfAny();
  ILobbyScreen* lobby =
      manager && manager->LobbyUI ? manager->LobbyUI->GetComponentInChildren<ILobbyScreen>(true) : nullptr;
  // The record is already replaced at this point, so a missing lobby is only a warning and undoes
  // nothing.
  if (lobby)
    lobby->PlayInitAni();
  else
    WLDebug::LogWarning("SettingsReset: no lobby screen to play its opening after the load");
}

}  // namespace WenloSoft
