// A small, sound authoring tree for the content passes of tuffle-pack check (tables, stages):
// the eight data tables of one playable level and the coming-soon row, and the stage object of
// picture 1 with a 256x128 plain picture, its coloured version, 8 easy, 8 hard and 2 very hard
// 32x32 disc pieces in a 6x3 grid, each with its mission icon. The discs of a tier share their
// grey; each carries a centred dot of its own size, dark on the easy and very hard discs and
// bright on the hard ones, so that no piece looks like another, mirrored or not. A test changes the tables or the stage description, then
// writes and packs the tree.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/WLStringIds.h"
#include "pack/Build.h"
#include "pack/PackedFolder.h"
#include "pack/PngCodec.h"
#include "pack/Report.h"
#include "platform/json/Json.h"

namespace Pack::Testing {

namespace fs = std::filesystem;
using Engine::Json::Value;

struct TreePiece {
  std::string name;   // H_001_e_0
  int x, y, w, h;     // rectangle in the picture
  int sw, sh;         // sprite size (the rectangle's unless a case says otherwise)
  uint8_t grey;       // colour of the disc
  bool icon = true;   // has its mission icon
  bool sprite = true; // has its sprite
  double dot = 0;     // radius of the disc's centred dot, none when 0
  int dotShade = -90; // the dot's grey less the disc's
  bool flag = false;  // a dark wedge in its upper right, so that its mirror image differs
};

// A copy of a piece's drawing painted into the plain picture as scenery: a planted decoy.
struct SceneryCopy {
  std::string of;  // the piece copied
  int x, y;        // where
  bool mirror = false;
  int greyShift = 0;  // a recolour: every grey of the copy moved by this much
};

// Members are public: the tables of planted faults reach into them.
class ContentTree : public ::testing::Test {
 public:
  static constexpr int kW = 256, kH = 128;  // the plain picture
  static constexpr uint8_t kGround = 120;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    _dir = fs::temp_directory_path() / ("tuffle-content-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(_dir);
    MakeTables();
    MakePieces();
  }
  void TearDown() override { fs::remove_all(_dir); }

  // ---- tables ----
  static Value Strings(int32_t id) {
    Value row = Value::object();
    row["id"] = id;
    for (const char* column : {"kor", "en", "jp", "zh_hans", "zh_hant", "vi", "pt", "idn", "es", "ru", "tr"})
      row[column] = std::string("text ") + column;
    return row;
  }

  void MakeTables() {
    tables["common"] = Value::parse(R"({"listcommonRow":[{"id":1,"key":"hint_cooldown","value":30}]})");
    tables["episode"] = Value::parse(R"({"listepisodeRow":[
      {"id":1,"start_level":1,"end_level":1,"episode_text_title":100,"episode_text":101,"episode_text_eng":102,
       "wallpaper":"wp_ep01","intro_movie":"movie_ep01"},
      {"id":2,"start_level":2,"end_level":2,"episode_text_title":103}]})");
    Value images = Value::object();
    images["id"] = 1;
    for (int i = 1; i <= 15; ++i) images["image_" + std::to_string(i)] = i == 1 ? 1 : -999;
    images["after_text_title"] = 104;
    images["after_text"] = 105;
    tables["imgsetH"] = Value::object({{"listimgsetHRow", Value::array({images})}});
    tables["stageH"] = Value::parse(
        R"({"liststageHRow":[{"id":1,"mission_id":1,"imgset_id":1,"diff_count_1":"6_321","episode":-999,"clear_gift_id":-999}]})");
    tables["music"] = Value::parse(R"({"listmusicRow":[{"id":1,"music_title":106,"artist_name":107,"music":"bgm_1"}]})");
    tables["subtitle"] = Value::parse(
        R"({"listsubtitleRow":[{"id":1,"episode":1,"sub_appear_time":0,"sub_remain_time":20,"sub_string":108}]})");
    Value strings = Value::array();
    for (int32_t id : WenloSoft::WLStringIds::REQUIRED) strings.push_back(Strings(id));
    for (int32_t id = 100; id <= 108; ++id) strings.push_back(Strings(id));
    tables["stringtable"] = Value::object({{"liststringtableRow", strings}});
    tables["share"] = Value::parse(
        R"({"listshareRow":[{"id":1,"store_address_aos":"https://store.example/aos","store_address_ios":"https://store.example/ios"}]})");
  }

  // ---- the stage picture ----
  void MakePieces() {
    pieces.clear();
    int k = 0;
    for (auto [tag, count, grey] : {std::tuple{"e", 8, 230}, {"h", 8, 150}, {"vh", 2, 132}}) {
      for (int n = 0; n < count; ++n, ++k) {
        int x = 8 + (k % 6) * 40, y = 8 + (k / 6) * 40;
        TreePiece piece{"H_001_" + std::string(tag) + "_" + std::to_string(n), x, y, 32, 32, 32, 32, uint8_t(grey)};
        piece.dot = 4.5 * std::sqrt(n + 1.0);  // each larger than the last by the first one's area
        piece.dotShade = tag == std::string("h") ? 90 : -90;
        pieces.push_back(piece);
      }
    }
  }
  TreePiece& PieceNamed(const std::string& name) {
    for (auto& p : pieces)
      if (p.name == name) return p;
    ADD_FAILURE() << "no piece " << name;
    return pieces[0];
  }

  static uint8_t GroundAt(int x, int y) { return uint8_t(kGround + (x * 7 + y * 13) % 5); }

  void WritePng(const fs::path& path, uint32_t w, uint32_t h, const std::vector<uint8_t>& rgba) {
    auto png = EncodePng(w, h, rgba);
    ASSERT_TRUE(png);
    Write(path, std::string(reinterpret_cast<const char*>(png->data()), png->size()));
  }
  void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // A piece's disc drawn with its top-left corner at (sx, sy) through put(x, y, grey).
  template <class Put>
  static void DrawDisc(const TreePiece& p, int sx, int sy, bool mirror, int greyShift, Put&& put) {
    for (int y = 0; y < p.sh; ++y)
      for (int x = 0; x < p.sw; ++x) {
        const int mx = mirror ? p.sw - 1 - x : x;
        const double dx = mx + 0.5 - p.sw / 2.0, dy = y + 0.5 - p.sh / 2.0;
        if (dx * dx + dy * dy > (p.sw / 2.0 - 2) * (p.sh / 2.0 - 2)) continue;
        const bool dot = dx * dx + dy * dy <= p.dot * p.dot;
        const bool wedge = p.flag && dx > 2 && dy < -2;
        const int grey = wedge ? 30 : dot ? p.grey + p.dotShade : p.grey;
        put(sx + x, sy + y, uint8_t(std::clamp(grey + greyShift, 0, 255)));
      }
  }

  // The sheet texture: the plain picture on top, the piece sprites below it, then the icons.
  void WriteStage(const fs::path& stage) {
    const uint32_t tw = 256, th = uint32_t(pictureH) + 128;
    std::vector<uint8_t> tex(size_t(tw) * th * 4, 0);
    auto put = [&](int x, int y, uint8_t g, uint8_t a) {
      uint8_t* p = &tex[(size_t(y) * tw + size_t(x)) * 4];
      p[0] = p[1] = p[2] = g;
      p[3] = a;
    };
    for (int y = 0; y < pictureH; ++y)
      for (int x = 0; x < kW; ++x) put(x, y, GroundAt(x, y), 255);
    for (const auto& copy : scenery)
      DrawDisc(PieceNamed(copy.of), copy.x, copy.y, copy.mirror, copy.greyShift,
               [&](int x, int y, uint8_t g) { put(x, y, g, 255); });
    Value sprites = Value::array();
    auto sprite = [&](const std::string& name, int x, int y, int w, int h) {
      sprites.push_back({{"name", name}, {"x", x}, {"y", y}, {"w", w}, {"h", h}, {"pivot", {0.5, 0.5}},
                         {"border", {0, 0, 0, 0}}});
    };
    sprite("H_001_o", 0, 0, kW, pictureH);
    for (size_t k = 0; k < pieces.size(); ++k) {
      const TreePiece& p = pieces[k];
      const int sx = int(k % 8) * 32, sy = pictureH + int(k / 8) * 32;
      DrawDisc(p, sx, sy, false, 0, [&](int x, int y, uint8_t g) { put(x, y, g, 255); });
      if (p.sprite) sprite(p.name, sx, sy, p.sw, p.sh);
      const int ix = int(k % 16) * 16, iy = pictureH + 96 + int(k / 16) * 16;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) put(ix + x, iy + y, p.grey, 255);
      if (p.icon) sprite(p.name + "_a", ix, iy, 16, 16);
    }
    WritePng(stage / "HideStage_1_sprites.png", tw, th, tex);
    Write(stage / "HideStage_1_sprites.sheet.json",
          Engine::Json::Write(Value{{"texture", "HideStage_1_sprites"}, {"sprites", sprites}}));
    std::vector<uint8_t> colour(size_t(kW) * size_t(pictureH) * 4, 200);
    WritePng(stage / "HideStage_1_color.png", kW, uint32_t(pictureH), colour);
    Write(stage / "HideStage_1.asset",
          R"({"type":"StageDataBundle","textureColor":{"texture":"HideStage_1_color"},)"
          R"("spriteList":{"spriteSheet":"HideStage_1_sprites"},"easyJson":{"asset":"HideStage_1_easy"},)"
          R"("hardJson":{"asset":"HideStage_1_hard"},"veryHardJson":{"asset":"HideStage_1_veryhard"}})");
    for (auto [file, tag] : {std::pair{"easy", "e"}, {"hard", "h"}, {"veryhard", "vh"}}) {
      Value list = Value::array();
      for (const auto& p : pieces)
        if (p.name.rfind("H_001_" + std::string(tag) + "_", 0) == 0)
          list.push_back({{"w", p.w}, {"h", p.h}, {"x", p.x}, {"y", p.y}});
      Value doc{{"filename", filename.count(tag) ? filename[tag] : "001_" + std::string(tag)}, {"list", list}};
      Write(stage / (std::string("HideStage_1_") + file + ".json"), Engine::Json::Write(doc));
    }
  }

  // Writes the tree and packs it; answers the packaged-data folder.
  fs::path PackTree() {
    const fs::path root = _dir / "authoring", out = _dir / "packed";
    for (const auto& [name, text] : tables) Write(root / "JsonData" / "tables" / (name + ".json"), Engine::Json::Write(text));
    WriteStage(root / "Resource" / "hidestage_1");
    if (stageScreen) Write(root / "Resource" / "ingame" / "03_Ingame.prefab", StageScreenDocument());
    BuildOptions options;
    options.roots = {root.string()};
    options.out = out.string();
    options.jobs = 2;
    Report build;
    EXPECT_TRUE(Pack::Build(options, build));
    for (const auto& f : build.Faults()) ADD_FAILURE() << "build: " << f;
    return out;
  }

  // A stage screen laid out as the game's: a 1250x768 canvas matching the screen's height, the
  // picture area in its middle, the pause button at the top left, the hint button at the bottom
  // right and the mission bar along the bottom.
  static std::string StageScreenDocument() {
    return R"({"roots":[{"name":"Canvas","components":[{"type":"Canvas"},
      {"type":"CanvasScaler","referenceResolution":[1250,768],"matchWidthOrHeight":1}],"children":[
      {"name":"IngameManager","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"children":[
        {"name":"_pinchable","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"children":[
          {"name":"hide_picture","rect":{"sizeDelta":[1250,768]},"children":[
            {"name":"orignal_image_hide","rect":{"pivot":[0,1],"sizeDelta":[1250,768],"anchoredPosition":[-625,384]},
             "components":[{"type":"Button"}]}]}]},
        {"name":"_goHideBg","rect":{"anchorMin":[0,0],"anchorMax":[1,0],"pivot":[0.5,0],"sizeDelta":[0,96]}},
        {"name":"hint_btn","rect":{"anchorMin":[1,0],"anchorMax":[1,0],"sizeDelta":[96,96],"anchoredPosition":[-70,160]},
         "components":[{"type":"Button"}]},
        {"name":"pause_btn","rect":{"anchorMin":[0,1],"anchorMax":[0,1],"sizeDelta":[96,96],"anchoredPosition":[70,-70]},
         "components":[{"type":"Button"}]},
        {"name":"Templates","active":false,"children":[{"name":"_pieceItem","components":[{"type":"Button"}]}]}]}]}]})";
  }

  static std::string Faults(const Report& report) {
    std::string out;
    for (const auto& f : report.Faults()) out += "  " + f + "\n";
    return out;
  }

  std::map<std::string, Value> tables;  // table name -> its text
  std::vector<TreePiece> pieces;         // every piece of picture 1, easy, hard, very hard
  std::map<std::string, std::string> filename;  // tier tag -> filename member, when not the right one
  int pictureH = kH;                 // the plain picture's height (its width is kW)
  std::vector<SceneryCopy> scenery;  // decoys painted into the plain picture
  bool stageScreen = false;          // the tree holds the stage screen document
  fs::path _dir;
};

}  // namespace Pack::Testing
