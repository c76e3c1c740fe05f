/*
 * Looks up popup texts by row id and passes effect names to one function shared by all callers,
 * which is empty until SetEffectPlayer installs one.
 */
#include "frame/popups/PopupTexts.h"

#include "data/WLDataManager.h"
#include "frame/WLDebug.h"
#include "player/LocalizationProperties.h"

namespace WenloSoft::PopupTexts {

namespace {
std::function<void(const std::string&)>& Player() {
  static std::function<void(const std::string&)> player;
  return player;
}
}  // namespace

std::string LocalString(int32_t id) {
  const WLData_stringtableRow* row = WLDataManager::Instance().GetstringtableRow(id);
  return row ? row->GetLocalString(LocalizationProperties::currentLanguage()) : std::string();
}

void PlayEffect(const std::string& name) {
  if (auto& player = Player()) {
    player(name);
    return;
  }
  // Static, so the missing player is reported on the first skipped effect and later ones stay
  // quiet.
  static bool told = false;
  if (!told) WLDebug::LogError("Popup: no sound player; the effect \"" + name + "\" is skipped");
  told = true;
}

std::function<void(const std::string&)> SetEffectPlayer(std::function<void(const std::string&)> player) {
  // An empty function is accepted and takes PlayEffect back to skipping.
  return std::exchange(Player(), std::move(player));
}

}  // namespace WenloSoft::PopupTexts
