// The lobby's episode items: one screen template "LobbyEpisodeScrollItem_<e>" per episode row,
// written next to that episode's illustration sheet (Resource/lobbyitem_<e>/, the still card
// and the animated frames come from WriteLobbyArt), and the shared marks the templates draw
// (Resource/lobbymarks/: the ribbon shown on the illustrations once the whole story is cleared,
// the coming-soon hourglass). The enter balloon and the lock mark are the UI skin's "balloon"
// and "lock". The element names are the ones the game's LobbyEpisodeScrollItem binds.
#pragma once

#include <string>

#include "contentgen/Tables.h"
#include "platform/json/Json.h"

namespace Contentgen {

// Frames of an item's animated illustration ("lobby_ep_<e>_anim_<f>").
constexpr int LobbyIllustrationFrames(bool tiny) {
  return tiny ? 2 : 6;
}

// The template of one episode's item (the coming-soon row gets the hourglass, no lock and no
// balloon).
Engine::Json::Value LobbyItemPrefab(const EpisodePlan& episode, bool tiny);

// Writes every episode's template and the marks' sheet under root.
bool WriteLobbyItems(const ContentPlan& plan, const std::string& root, bool tiny);

}  // namespace Contentgen
