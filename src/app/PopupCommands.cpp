/*
 * Adds three script commands to the set it is given: one checks the current popup, the other two
 * open popups. Each command is a name, its argument kinds, a help text and a lambda that answers a
 * StepResult or a Fail with the reason. The lambdas look up the popup stack when the command runs,
 * not when it is added, since a scene may have none.
 */
#include "PopupCommands.h"

#include <algorithm>

#include "data/WLDataManager.h"
#include "frame/GlobalManager.h"
#include "frame/WLDebug.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/PopupTexts.h"
#include "lobby/PopupEpisode.h"
#include "player/MyInfo.h"

namespace WenloSoft::App {

namespace {
// A whole number of at most nine digits: a string-table id.
bool IsStringId(const std::string& text) {
  // all_of is true for empty text, hence the separate test. Nine digits at most keep std::stoi in
  // range: 999999999 is below the 32-bit limit of 2147483647.
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

void AddPopupCommands(ScriptCommandSet& commands) {
  commands.Add(
      "expect-popup", {ArgKind::Word},
      "expect-popup NAME|none: the popup stack's current popup is of class NAME, or there is none",
      [](const ScriptLine& l) {
        PopupSingleton* stack = PopupSingleton::InstanceIfAny();
        AbstractPopup* current = stack ? stack->currentPopup() : nullptr;
        // No stack and no current popup both read as "none", so "expect-popup none" also passes in
        // a scene without a stack; only the failure text tells the two apart.
        const std::string have = current ? current->assetName : "none";
        if (have == l.args[0]) return StepResult{};
        return Fail("the current popup is " + have + (stack ? "" : " (the scene has no popup stack)"));
      });
  commands.Add(
      "show-popup", {ArgKind::Word, ArgKind::OptionalRest},
      "show-popup NAME [TEXT]: show popup class NAME (PopupOk: through ShowOK with the message TEXT, or the "
      "string-table text when TEXT is an id; its OK action logs \"show-popup: OK action\")",
      [](const ScriptLine& l) {
        PopupSingleton* stack = PopupSingleton::InstanceIfAny();
        if (!stack) return Fail("the scene has no popup stack");
        if (l.args[0] == "PopupOk") {
          std::string text = l.args.size() > 1 ? l.args[1] : std::string();
          // Text that is all digits is always looked up as an id, so a short number cannot be
          // shown as a literal message.
          if (IsStringId(text)) text = PopupTexts::LocalString(std::stoi(text));
          stack->ShowOK(text, [] { WLDebug::Log("show-popup: OK action"); });
        } else {
          stack->Show(l.args[0], {});
        }
        StepResult r;
        r.waitFrames = 1;
        return r;
      });
  commands.Add(
      "show-episode-video", {ArgKind::Int},
      "show-episode-video N: the lobby's intro video of episode N (PopupEpisode), which then enters the "
      "episode's first stage",
      [](const ScriptLine& l) {
        const int32_t episode = std::stoi(l.args[0]);
        const WLData_episodeRow* row = WLDataManager::Instance().GetepisodeRow(episode);
        if (!row) return Fail("the episode table has no episode " + l.args[0]);
        const int32_t level = row->start_level;
        // The lambda copies the level instead of holding the row pointer, so it does not depend on
        // the row when it is called later. The level is selected before the InGame scene is
        // loaded.
        PopupEpisode::Open(episode, [level] {
          MyInfo::Instance().account().selectLevel = level;
          if (GlobalManager* manager = GlobalManager::InstanceIfAny()) manager->LoadScene(E_Scene::InGame);
        });
        StepResult r;
        r.waitFrames = 1;
        return r;
      });
}

}  // namespace WenloSoft::App
