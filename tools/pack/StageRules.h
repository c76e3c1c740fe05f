// The rules the stages pass of tuffle-pack check holds every stage picture to, with where each
// number comes from. Used by CheckStages.cpp and its tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Pack::StageRules {

// Pieces per picture and tier, as the stage draws them (sprites H_007_e_0..7, _h_0..7, _vh_0..1).
enum class Tier { Easy, Hard, VeryHard };
inline constexpr Tier kTiers[] = {Tier::Easy, Tier::Hard, Tier::VeryHard};
constexpr int PieceCount(Tier tier) { return tier == Tier::VeryHard ? 2 : 8; }
// "e", "h", "vh": the tier part of a piece sprite's name and of its rectangle file's filename.
constexpr std::string_view Tag(Tier tier) { return tier == Tier::Easy ? "e" : tier == Tier::Hard ? "h" : "vh"; }
constexpr std::string_view TierName(Tier tier) {
  return tier == Tier::Easy ? "easy" : tier == Tier::Hard ? "hard" : "very hard";
}
// The stage object's member naming the tier's rectangle text.
constexpr const char* JsonMember(Tier tier) {
  return tier == Tier::Easy ? "easyJson" : tier == Tier::Hard ? "hardJson" : "veryHardJson";
}

// Smallest piece side at zoom 1.
//
// The stage picture is laid out on a 1250 x 768 design and fitted to the screen with the scale
// s = max(W / 1250, H / 768) * k, where k < 1 only outside the 4:3 .. 13:6 shapes, to keep the
// picture inside a 13:6 or 4:3 frame. For every landscape shape from 4:3 up, s >= H / 768 (the
// 768 design rows fill at least the screen height; wider than 13:6, s = 2.1667 H / 1250, which
// is more), so one picture unit is at least H / 768 screen pixels, whatever the canvas's units
// (the canvas has the screen's shape, so its scale to the screen cancels out).
//
// The smallest screen the game supports is 720 pixels high (a 1280 x 720 phone), where a
// picture unit is at least 720 / 768 = 0.9375 pixels. A piece must show at least 28 pixels on
// its shorter side there: about half of the 60-unit touch target (56 pixels) that every piece
// gets, so the target never reaches more than half the piece's size beyond the drawn piece and
// a player still sees the thing that was tapped.
inline constexpr int kDesignHeight = 768;
inline constexpr int kSmallestScreenHeight = 720;
inline constexpr int kMinPieceScreenPixels = 28;
// ceil(28 * 768 / 720) = 30 picture units.
inline constexpr int kMinPieceSide =
    (kMinPieceScreenPixels * kDesignHeight + kSmallestScreenHeight - 1) / kSmallestScreenHeight;
static_assert(kMinPieceSide == 30);

// Least contrast of a piece against its surroundings in the plain picture, per tier, in grey
// levels (0..255; see PieceContrast.h for the measure). Differences below about 3 grey levels
// cannot be told apart on a phone screen; a very hard piece blends in but must stay findable
// (twice that), a hard one must stand out at a second look (4x), an easy one at first sight (8x).
constexpr double MinContrast(Tier tier) {
  return tier == Tier::Easy ? 24.0 : tier == Tier::Hard ? 12.0 : 6.0;
}

// What of a piece the player must see at zoom 1, on every screen shape the stage fits (4:3 to
// 13:6, from 1024x768 to 1664x768, with the picture at its layout size and fitted: see
// common/StageScreenView.h), counted over its drawing (sprite pixels with alpha >= 128):
// - at least three quarters of the drawing on screen and clear of the stage screen's buttons
//   and mission bar, enough to recognise the thing by its shape (a piece cut by the screen's
//   edge or half under the bar reads as part of the scenery);
// - no button or bar over more than 1% of it: a tap there goes to the button, and the piece
//   hides under it (below 1% is a sliver of outline, not something the player misses).
inline constexpr int kDrawnAlpha = 128;
inline constexpr double kMinVisibleShare = 0.75;
inline constexpr double kMaxCoveredShare = 0.01;

}  // namespace Pack::StageRules
