// The components pass: screen documents may name only component classes the game registers
// (the game's own list, RegisterGameComponents). Classes only a test or a module's static
// initialiser registered would be missing from the program; the pass names them.
#include <gtest/gtest.h>

#include "pack/ContentChecks.h"
#include "pack/PackedFolder.h"
#include "tools/pack/PackFixture.h"

namespace Pack::Testing {
namespace {

using ComponentCheck = PackFixture;

TEST_F(ComponentCheck, NamesEveryUnknownClassWithItsDocumentAndElementAndPassesTheGamesOwn) {
  // Widgets of every module the game program links: the date widget and the game clock (player),
  // the localized label and the touch feedback (frame), the stage's pieces, the scene flow's
  // manager, the popup stack, the engine's UI.
  Write(Root() / "Resource" / "screens" / "Lobby.prefab", R"({"roots":[
    {"name":"Canvas","components":[{"type":"Canvas"},{"type":"CanvasScaler"}],"children":[
      {"name":"Clock","components":[{"type":"CurrentDate"},{"type":"WLDate"}]},
      {"name":"Title","components":[{"type":"WLText","stringTableId":101},{"type":"UIDotDotDotText"}]},
      {"name":"Overlay","components":[{"type":"TouchFeedback"},{"type":"InputEventsInitialize"}]},
      {"name":"Stage","components":[{"type":"PieceItem"},{"type":"GlobalManager"},{"type":"PopupSingleton"}]},
      {"name":"Row","children":[{"name":"Cell","components":[{"type":"Image"},{"type":"LobbyBadge"}]}]},
      {"prefab":"PopupPause"}]},
    {"name":"Loose","components":[{"enabled":true}]}]})");
  Report built = BuildTo(Out());
  ASSERT_TRUE(built.Clean()) << Faults(built);
  Report report;
  PackedFolder folder = PackedFolder::Load(Out().string(), report);
  ASSERT_TRUE(report.Clean()) << Faults(report);
  CheckComponents(folder, report);
  EXPECT_TRUE(report.HasFault(
      "Resource/screens: Lobby.prefab: element \"Canvas/Row/Cell\": unknown component class \"LobbyBadge\""))
      << Faults(report);
  EXPECT_TRUE(
      report.HasFault("Resource/screens: Lobby.prefab: element \"Loose\": a component without a class name"))
      << Faults(report);
  EXPECT_EQ(report.Faults().size(), 2u) << Faults(report);
}

TEST_F(ComponentCheck, TheFixturesScreensAreClean) {
  ASSERT_TRUE(BuildTo(Out()).Clean());
  Report report;
  PackedFolder folder = PackedFolder::Load(Out().string(), report);
  CheckComponents(folder, report);
  EXPECT_TRUE(report.Clean()) << Faults(report);
}

}  // namespace
}  // namespace Pack::Testing
