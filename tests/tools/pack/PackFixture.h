// A small authoring tree written by the tests of tuffle-pack: two resource archives with a
// sprite sheet and prefabs that refer across archives (one way), a stage object with its pictures, a
// JSON-data archive, a second root adding to an archive, and the plain packaged files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "pack/Build.h"
#include "pack/PngCodec.h"
#include "pack/Report.h"

namespace Pack::Testing {

namespace fs = std::filesystem;

// Builds real files on disk for a test to pack. SetUp empties a temporary directory of the test's
// own and fills it through WriteTree. A test may then change files with Write or WritePng before
// BuildTo packs both roots into a folder it names. Roots and outputs all lie under _dir, so
// TearDown clears everything by removing that one directory.
inline std::vector<uint8_t> Picture(uint32_t w, uint32_t h, uint8_t seed) {
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  // The bytes alone would repeat every 256, which is one row of a 64-pixel-wide picture; i >> 9
  // adds one more every 512 bytes. With seed 1, byte 0 is 1 and byte 512 is 1538 mod 256 = 2, so
  // row 2 differs from row 0. Alpha varies as well.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 3 + seed + (i >> 9));
  return rgba;
}

class PackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _dir = fs::temp_directory_path() / TestDirName(::getpid(), info->name());
    // Files left under the same name, say by a run that crashed and whose process id came round
    // again, must not mix into this tree.
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    WriteTree();
  }
  void TearDown() override { fs::remove_all(_dir); }

  // Each replace fills the first {} still left, so the process id has to go in before the name: 42
  // and Packs give tuffle-pack-42-Packs.
  static std::string TestDirName(long pid, const char* name) {
    std::string out = "tuffle-pack-{}-{}";
    out.replace(out.find("{}"), 2, std::to_string(pid));
    out.replace(out.find("{}"), 2, name);
    return out;
  }

  fs::path Root() const { return _dir / "content"; }
  fs::path Root2() const { return _dir / "art"; }
  fs::path Out(const char* name = "out") const { return _dir / name; }

  void Write(const fs::path& path, std::string_view text) {
    // An ofstream creates no directories. It does truncate, so writing a path again replaces the
    // file.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  void WritePng(const fs::path& path, uint32_t w, uint32_t h, uint8_t seed) {
    auto png = EncodePng(w, h, Picture(w, h, seed));
    // A failed assertion returns from this helper only; the caller goes on without the picture.
    ASSERT_TRUE(png);
    // The size is passed because PNG data holds zero bytes, at which a plain C string would end.
    Write(path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
  }

  void WriteTree() {
    fs::path res = Root() / "Resource";
    WritePng(res / "ui" / "ui_skin.png", 64, 32, 1);
    Write(res / "ui" / "ui_skin.sheet.json",
          R"({"texture":"ui_skin","sprites":[)"
          R"({"name":"btn_close","x":0,"y":0,"w":32,"h":32,"pivot":[0.5,0.5],"border":[0,0,0,0]},)"
          R"({"name":"btn_ok","x":32,"y":0,"w":32,"h":32,"pivot":[0.5,0.5],"border":[4,4,4,4]}]})");
    Write(res / "ui" / "PopupPause.prefab",
          R"({"name":"PopupPause","children":[{"name":"_btnClose","components":[{"type":"Image","sprite":{"sprite":"btn_close"}}]}]})");
    Write(res / "popups" / "PopupGameClear.prefab",
          R"({"name":"PopupGameClear","components":[{"type":"Image","sprite":{"sprite":"btn_ok"}},)"
          R"({"type":"CanvasGroup","template":{"prefab":"PopupPause"}}]})");
    Write(res / "popups" / "tf_collect.ogg", "OggS fake sound");
    fs::path stage = res / "hidestage_7";
    Write(stage / "HideStage_7.asset",
          R"({"type":"StageDataBundle","textureColor":{"texture":"HideStage_7_color"},)"
          R"("spriteList":{"spriteSheet":"HideStage_7_sprites"},"easyJson":{"asset":"HideStage_7_easy"},)"
          R"("hardJson":{"asset":"HideStage_7_hard"},"veryHardJson":{"asset":"HideStage_7_veryhard"}})");
    WritePng(stage / "HideStage_7_color.png", 40, 30, 2);
    WritePng(stage / "HideStage_7_sprites.png", 40, 40, 3);
    // The sheet is 40x40: the 40x30 picture fills the top, and the piece and its _a sprite share
    // the 10 rows below, from y = 30.
    Write(stage / "HideStage_7_sprites.sheet.json",
          R"({"texture":"HideStage_7_sprites","sprites":[{"name":"H_007_o","x":0,"y":0,"w":40,"h":30},)"
          R"({"name":"H_007_e_0","x":0,"y":30,"w":10,"h":10},{"name":"H_007_e_0_a","x":10,"y":30,"w":10,"h":10}]})");
    for (const char* level : {"easy", "hard", "veryhard"}) {
      Write(stage / (std::string("HideStage_7_") + level + ".json"), R"({"filename":"007_e","list":[]})");
    }
    Write(Root() / "JsonData" / "tables" / "episode.json", R"([{"id":1}])");
    Write(Root() / "JsonData" / "tables" / "stage.json", R"([{"id":1}])");
    Write(Root() / "Memory" / "ep1.mp4", "fake video");
    WritePng(Root() / "Wallpaper" / "w1.png", 8, 8, 4);
    WritePng(Root() / "Packaged" / "TouchFeedback" / "touch.png", 4, 4, 5);
    // The second root adds a file to an archive of the first. (References go one way only,
    // popups to ui: archives that refer to each other would form a dependency cycle.)
    Write(Root2() / "Resource" / "popups" / "SoundInfo.asset", R"({"type":"SoundInfo","click":{"asset":"tf_collect"}})");
  }

  Report BuildTo(const fs::path& out, int jobs = 2) {
    BuildOptions options;
    options.roots = {Root().string(), Root2().string()};
    options.out = out.string();
    options.jobs = jobs;
    Report report;
    // EXPECT lets the report be returned even when the build fails; ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(Pack::Build(options, report));
    return report;
  }

  // Gives one indented line per fault, and an empty string when there are none.
  static std::string Faults(const Report& report) {
    std::string out;
    for (const auto& f : report.Faults()) out += "  " + f + "\n";
    return out;
  }

  fs::path _dir;
};

}  // namespace Pack::Testing
