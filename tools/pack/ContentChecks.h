// The content passes of tuffle-pack check, registered in CheckPasses.cpp:
//  - tables: the eight data tables of the JSON-data family, loaded by the game's own
//    WLDataManager, every load error and every TableLint fault, and image sets naming a picture
//    that has no stage object "HideStage_{n}" in the resource family;
//  - stages: every stage object "HideStage_{n}" of the resource family: its sprites (picture,
//    8 easy, 8 hard and 2 very hard pieces, each with its mission icon), one rectangle per piece
//    inside the picture, no two pieces overlapping, no piece below the smallest size at zoom 1,
//    each piece's contrast against its surroundings above its tier's minimum, and each piece
//    seen on every supported screen shape, clear of the stage screen's buttons and bar
//    (StageRules.h, CheckVisibility.h). The measured values go out as notes (CheckNotes.h);
//  - lookalikes: no place of a stage picture outside a piece looks like the piece, as it is or
//    mirrored (CheckLookAlike.cpp, with the search of common/PictureChecks.h);
//  - components: every screen document names only component classes the game registers
//    (RegisterGameComponents); an unknown class is a fault naming the document and element.
#pragma once

#include "pack/PackedFolder.h"
#include "pack/Report.h"

namespace Pack {

void CheckTables(const PackedFolder& folder, Report& report);
void CheckStages(const PackedFolder& folder, Report& report);
void CheckLookAlikes(const PackedFolder& folder, Report& report);
void CheckComponents(const PackedFolder& folder, Report& report);

}  // namespace Pack
