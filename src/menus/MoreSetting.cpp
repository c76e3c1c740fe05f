/*
 * Switches between the settings pages and runs the two actions that need a game service sign-in.
 * The section buttons lead to ShowContents, which lets Select hide the former page and move the
 * frame before the new page shows. The cloud page reverses this: it is only asked to show, and its
 * onOpened callback calls Select later. Achievements and cloud both pass through WithSignIn, which
 * repeats the whole action after a successful sign-in. WenloAwake also places refresh functions in
 * the shared LobbyMenus object, and WenloOnDestroy takes them out.
 */
#include "menus/MoreSetting.h"

#include <fmt/format.h>

#include "data/WLStringIds.h"
#include "frame/Loading.h"
#include "frame/LobbyMenus.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/PopupTexts.h"
#include "menus/SettingScrollLists.h"
#include "menus/SettingsContents.h"
#include "menus/SettingsReset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "services/WLGpgs.h"

namespace WenloSoft {

namespace {
void PlaySelect() {
  PopupTexts::PlayEffect("menu_select");
}

// A missing button is logged by name and skipped, so the remaining sections keep working.
void Wire(Engine::Button* button, const char* name, std::function<void()> action) {
  if (!button) {
    WLDebug::LogError(fmt::format("MoreSetting: the menu has no button {}", name));
    return;
  }
  button->onClick.AddListener(std::move(action));
}
}  // namespace

void MoreSetting::WenloAwake() {
  AbstractMoreMenu::WenloAwake();
  Engine::GameObject& root = *gameObject();
  btnLanguage = FindComponent<Engine::Button>(root, "btnLanguage");
  btnAudio = FindComponent<Engine::Button>(root, "btnAudio");
  btnBGM = FindComponent<Engine::Button>(root, "btnBGM");
  btnAchievements = FindComponent<Engine::Button>(root, "btnAchievements");
  btnReset = FindComponent<Engine::Button>(root, "btnReset");
  Wire(btnLanguage, "btnLanguage", [this] {
    PlaySelect();
    ShowContents(LANGUAGE);
  });
  Wire(btnAudio, "btnAudio", [this] {
    PlaySelect();
    ShowContents(AUDIO);
  });
  Wire(btnBGM, "btnBGM", [this] { ShowContents(BGM); });
  Wire(btnAchievements, "btnAchievements", [this] {
    PlaySelect();
    OnClickAchievements();
  });
  Wire(btnReset, "btnReset", [this] {
    PlaySelect();
    OnClickCloud();
  });

  // Filled to full size first, so a missing page leaves a null at its position and the fixed
  // indices LANGUAGE to RESET stay valid.
  contents.assign(CONTENT_COUNT, nullptr);
  for (size_t i = 0; i < contents.size(); ++i) {
    contents[i] = FindComponent<SettingsContentsBase>(root, kContentNames[i]);
    if (!contents[i])
      WLDebug::LogError(fmt::format("MoreSetting: the menu has no page {}", kContentNames[i]));
  }
  // The cast gives null for a missing page as well as for one of another type; the callbacks are
  // then left out.
  if (auto* reset = dynamic_cast<SettingsReset*>(contents[RESET])) {
    Engine::Ref<MoreSetting> self = this;
    reset->onOpened = [self] {
      if (self) self->Select(self->contents[RESET]);
    };
    reset->onClosed = [self] {
      if (self) self->ShowContents(LANGUAGE);
    };
  }

  // LobbyMenus may keep these functions longer than the menu lives, so they hold a Ref and do
  // nothing once it is empty. Page and scrollView are looked up at each call and either may be
  // missing.
  LobbyMenus& lobby = LobbyMenus::Instance();
  Engine::Ref<MoreSetting> self = this;
  lobby.refreshLanguageMarks = [self] {
    if (!self) return;
    if (SettingsLanguage* page = self->GetLanguageMenu(); page && page->scrollView)
      page->scrollView->RefreshCells();
    if (SettingsBGM* page = self->GetSettingsBGMMenu(); page && page->scrollView)
      page->scrollView->RefreshCells();
  };
  lobby.refreshBGMMarks = [self] {
    if (!self) return;
    if (SettingsBGM* page = self->GetSettingsBGMMenu(); page && page->scrollView)
      page->scrollView->ReloadSelect();
  };
}

void MoreSetting::WenloOnDestroy() {
  LobbyMenus& lobby = LobbyMenus::Instance();
  lobby.refreshLanguageMarks = {};
  lobby.refreshBGMMarks = {};
}

// Hides every page directly, then clears selectedContents so that Select(nullptr) has no page to
// hide and only removes the frames. Page 0 is then opened like any other.
void MoreSetting::Show() {
  AbstractMoreMenu::Show();
  for (SettingsContentsBase* page : contents)
    if (page) page->Hide();
  selectedContents = nullptr;
  Select(nullptr);
  ShowContents(LANGUAGE);
}

// Hides the former page unless it is the same one, so selecting the shown page again does not
// close it. Null means that no page is selected.
void MoreSetting::Select(SettingsContentsBase* page) {
  if (selectedContents && selectedContents != page) selectedContents->Hide();
  selectedContents = page;
  // The section button of the page shown carries its frame.
  const std::array<Engine::Button*, CONTENT_COUNT> sections{btnLanguage, btnAudio, btnBGM, nullptr, btnReset};
  // The sections array runs parallel to contents. Position 3 is null because the achievements
  // button starts an action and does not open a page. The test of page keeps a null selection from
  // matching a null entry in contents and lighting its frame.
  for (size_t i = 0; i < sections.size(); ++i)
    if (sections[i])
      if (Engine::GameObject* frame = sections[i]->gameObject()->FindChild("goSelected"))
        frame->SetActive(page && contents[i] == page);
}

// An index outside 0 to 4 is ignored silently, while a valid index without a page is logged and
// leaves the current page in place.
void MoreSetting::ShowContents(int index) {
  if (index < 0 || index >= CONTENT_COUNT) return;
  SettingsContentsBase* page = contents[static_cast<size_t>(index)];
  if (!page) {
    WLDebug::LogError(fmt::format("MoreSetting: no page {} to show", index));
    return;
  }
  // The cloud page selects itself once it has opened (onOpened).
  if (index != RESET) Select(page);
  page->Show();
}

// Before WenloAwake the list is empty, so the size is tested before indexing; GetSettingsBGMMenu
// does the same.
SettingsLanguage* MoreSetting::GetLanguageMenu() const {
  return contents.empty() ? nullptr : dynamic_cast<SettingsLanguage*>(contents[LANGUAGE]);
}

SettingsBGM* MoreSetting::GetSettingsBGMMenu() const {
  return contents.size() <= BGM ? nullptr : dynamic_cast<SettingsBGM*>(contents[BGM]);
}

// signedIn runs at once inside this call, so a reference is enough. again is needed after the
// connection check and sign-in, so the callback owns it. Calling again goes back through this
// method, where IsLogin is then expected to take the first branch.
void MoreSetting::WithSignIn(const std::function<void()>& signedIn, std::function<void()> again) {
  WLGpgs* gpgs = WLGpgs::Instance();
  if (gpgs->IsLogin()) return signedIn();
  Loading::ShowLoading(true, [again = std::move(again)](bool online) {
    if (!online) return;  // the overlay has shown its network-error popup
    WLGpgs::Instance()->GpgsLogin(again, [](const std::string& message) {
      WLDebug::LogWarning("MoreSetting: the sign-in failed: " + message);
      // Takes the overlay down first and shows the popup from its callback, so the message does
      // not come up under the overlay.
      Loading::ShowLoading(false, [](bool) {
        if (PopupSingleton* popups = PopupSingleton::InstanceIfAny())
          popups->ShowOK(PopupTexts::LocalString(WLStringIds::GPGS_CONNECT_FAIL), {});
      });
    });
  });
}

void MoreSetting::OnClickAchievements() {
  Engine::Ref<MoreSetting> self = this;
  // The first function captures nothing because it uses only shared services; the retry needs the
  // menu and so tests its Ref.
  WithSignIn(
      [] {
        Loading::ShowLoading(true, [](bool online) {
          if (!online) return;
          WLGpgs::Instance()->ShowAchievementsUI([] { Loading::ShowLoading(false, {}); });
        });
      },
      [self] {
        if (self) self->OnClickAchievements();
      });
}

void MoreSetting::OnClickCloud() {
  Engine::Ref<MoreSetting> self = this;
  // A bare this is enough for the first function, since WithSignIn calls it before returning or
  // not at all. The second may run much later and uses the Ref.
  WithSignIn([this] { ShowContents(RESET); },
             [self] {
               if (self) self->OnClickCloud();
             });
}

}  // namespace WenloSoft
