// One stage object "HideStage_{n}" of a packaged-data folder read the way the stage reads it
// (its members, its sprite sheet, its three rectangle texts), for the passes of tuffle-pack check
// that judge stage pictures: the stages pass (CheckStages.cpp), which reports what reading meets,
// and the look-alike pass (CheckLookAlike.cpp), which reads quietly and judges the pictures.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pack/PackedFolder.h"
#include "pack/Report.h"
#include "pack/StageRules.h"
#include "platform/archive/Ktx2.h"
#include "platform/archive/SpriteSheetDocument.h"
#include "stage/StageTypes.h"

namespace Pack {

struct StagePiece {
  std::string sprite;  // H_007_e_3
  StageRules::Tier tier = StageRules::Tier::Easy;
  int number = 0;
  std::string rectFrom;  // "HideStage_7_easy entry 3"
  std::optional<WenloSoft::PieceRect> rect;
};

struct StageObject {
  const PackedFamily* family = nullptr;
  std::string object;  // HideStage_7
  std::string map;     // 007
  std::string where;   // "<folder>/<archive>: HideStage_7"
  std::string sheetName, sheetArchive, colorName;
  std::string rectText[3];
  std::map<std::string, Engine::SheetSprite> sprites;
  bool sheetRead = false;          // the sheet was read and holds the picture
  Engine::SheetSprite picture;     // H_007_o
  std::vector<StagePiece> pieces;  // easy, hard, very hard, in number order

  const Engine::SheetSprite* Sprite(const std::string& name) const {
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : &it->second;
  }
  // The decoded sheet texture, in the decoder's buffer (valid until its next use); none when
  // it is missing or does not decode (the textures pass reports that).
  std::optional<Engine::Ktx2Image> DecodeSheet(Engine::Ktx2Decoder& decoder) const;
};

// Reads every stage object of the resource family, in name order, and hands each to use. Faults
// met while reading (a member naming nothing, a missing sprite or icon, an unreadable rectangle
// text, a stage object's name the game never asks for) go to report.
void ReadStageObjects(const PackedFolder& folder, Report& report,
                      const std::function<void(const StageObject&)>& use);

}  // namespace Pack
