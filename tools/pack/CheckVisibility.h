// The visibility part of the stages pass: how much of each piece's drawing a player sees on
// every screen shape the stage fits, and which of the stage screen's buttons and bar lie over it
// (rules in StageRules.h, screen geometry in common/StageScreenView.h). Used by CheckStages.cpp.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/StageScreenView.h"
#include "pack/CheckStageObject.h"
#include "pack/PackedFolder.h"
#include "pack/Report.h"
#include "platform/archive/Ktx2.h"

namespace Pack {

// The stage screen document of a packed folder ("03_Ingame" in the resource family), with its
// views worked out once per picture size.
class StageScreen {
 public:
  static constexpr const char* kDocument = "03_Ingame";

  // Reads the document. A document that is there but unreadable, or names no canvas or no
  // picture, is a fault; without the document the pieces' visibility is not measured (a note
  // says so).
  static StageScreen Read(const PackedFolder& folder, Report& report);

  bool Known() const { return _text.has_value(); }
  // The views for a picture of that size; empty when the document is not known.
  const std::vector<PictureChecks::StageScreenView>& ViewsFor(int width, int height);

 private:
  std::optional<std::string> _text;
  std::map<std::pair<int, int>, std::vector<PictureChecks::StageScreenView>> _views;
};

// Measures every placed piece of the stage (its drawing in the decoded sheet) against the
// screen's views and passes each fault's text (without the stage's own prefix) to fault.
void CheckPieceVisibility(const StageObject& stage, const std::vector<StagePiece>& pieces,
                          const Engine::Ktx2Image& sheet, StageScreen& screen,
                          const std::function<void(const std::string&)>& fault);

}  // namespace Pack
