// The content passes of tuffle-pack check (tables, stages) on a small sound tree, on each fault
// planted into it, and the contrast measure on hand-made pictures.
#include <gtest/gtest.h>

#include <functional>

#include "pack/Check.h"
#include "pack/CheckNotes.h"
#include "pack/ContentChecks.h"
#include "pack/PieceContrast.h"
#include "platform/archive/EntryNames.h"
#include "platform/archive/ZipArchive.h"
#include "platform/archive/ZipWriter.h"
#include "tools/pack/ContentTree.h"

namespace Pack::Testing {
namespace {

class ContentCheck : public ContentTree {
 protected:
  Report RunPass(void (*pass)(const PackedFolder&, Report&)) {
    const fs::path dir = PackTree();
    Report load;
    PackedFolder folder = PackedFolder::Load(dir.string(), load);
    EXPECT_TRUE(load.Clean()) << Faults(load);
    Report report;
    pass(folder, report);
    return report;
  }
};

TEST_F(ContentCheck, SoundTreeChecksCleanWithEveryPass) {
  const fs::path dir = PackTree();
  Report report;
  EXPECT_TRUE(Check(dir.string(), report)) << Faults(report);

  // One note per piece, with its measured contrast (and one saying that, without a stage
  // screen document, the pieces' visibility is not measured).
  std::vector<std::string> notes;
  NoteSink previous = SetNoteSink([&](const std::string& note) {
    if (note.find("contrast") != std::string::npos) notes.push_back(note);
  });
  Report again;
  PackedFolder folder = PackedFolder::Load(dir.string(), again);
  CheckStages(folder, again);
  SetNoteSink(std::move(previous));
  ASSERT_EQ(notes.size(), 18u);
  EXPECT_NE(notes[0].find("H_001_e_0 easy (32x32 at 8,8): contrast 1"), std::string::npos) << notes[0];
  EXPECT_NE(notes[17].find("H_001_vh_1 very hard"), std::string::npos) << notes[17];
}

// Every pass of tuffle-pack check, as Check runs them on a loaded folder.
void EveryPass(const PackedFolder& folder, Report& report) {
  for (const auto& pass : CheckPasses()) pass.run(folder, report);
}

// Room below the grid of pieces for planted scenery: the picture 256x192.
void Taller(ContentTree& t) { t.pictureH = 192; }

struct PlantedFault {
  const char* name;
  void (*plant)(ContentTree& tree);
  void (*pass)(const PackedFolder&, Report&);
  const char* fault;  // a text the report must hold
};

const PlantedFault kPlanted[] = {
    {"DanglingStringId", [](ContentTree& t) { t.tables["episode"]["listepisodeRow"][0]["episode_text"] = 99999; },
     CheckTables, "episode 1 names string id 99999, which the string table lacks"},
    {"GapInLevels", [](ContentTree& t) { t.tables["episode"]["listepisodeRow"][1]["start_level"] = 3; },
     CheckTables, "the coming-soon row (episode 2) starts at level 3, expected 2"},
    {"NineEasyPieces", [](ContentTree& t) { t.tables["stageH"]["liststageHRow"][0]["diff_count_1"] = "9_900"; },
     CheckTables, "stage 1 asks for 9 easy, 0 hard, 0 very hard pieces"},
    {"PictureWithoutStageObject", [](ContentTree& t) { t.tables["imgsetH"]["listimgsetHRow"][0]["image_2"] = 5; },
     CheckTables, "image set 1 names picture 5, but no resource archive holds the stage object \"HideStage_5\""},
    {"FieldOfTheWrongType", [](ContentTree& t) { t.tables["common"]["listcommonRow"][0]["value"] = "thirty"; },
     CheckTables, "common.json row id = 1: member \"value\""},
    {"NumberOutOfRange", [](ContentTree& t) { t.tables["common"]["listcommonRow"][0]["value"] = 1e30; }, CheckTables,
     "common.json row id = 1: member \"value\" expected a whole number, found 1e+30, out of range"},
    {"CellTooLong",
     [](ContentTree& t) { t.tables["stringtable"]["liststringtableRow"][0]["en"] = std::string(5000, 'x'); },
     CheckTables, "member \"en\" is a text of 5000 bytes, over the limit of 4096"},
    {"RepeatedId",
     [](ContentTree& t) {
       auto& rows = t.tables["share"]["listshareRow"];
       rows.push_back(rows[0]);
     },
     CheckTables, "[shareRow] class have same id = 1"},
    {"MissingTable", [](ContentTree& t) { t.tables.erase("music"); }, CheckTables,
     "loading stopped after 4 of 8 tables"},
    {"MissingIcon", [](ContentTree& t) { t.PieceNamed("H_001_e_3").icon = false; }, CheckStages,
     "HideStage_1: sprite sheet HideStage_1_sprites lacks the mission icon H_001_e_3_a"},
    {"MissingPieceSprite", [](ContentTree& t) { t.PieceNamed("H_001_h_5").sprite = false; }, CheckStages,
     "lacks the hard piece H_001_h_5"},
    {"Overlap", [](ContentTree& t) { t.PieceNamed("H_001_e_1").x = 30; }, CheckStages,
     "H_001_e_0 (32x32 at 8,8) overlaps H_001_e_1 (32x32 at 30,8)"},
    {"TinyPiece",
     [](ContentTree& t) {
       auto& p = t.PieceNamed("H_001_h_2");
       p.w = p.h = p.sw = p.sh = 20;
     },
     CheckStages, "H_001_h_2 (20x20 at 168,48) is 20 picture units on its shorter side, below 30"},
    {"SameColourAsItsGround",
     [](ContentTree& t) {
       auto& p = t.PieceNamed("H_001_vh_1");
       p.grey = 122;
       p.dot = 0;
     },
     CheckStages,
     "H_001_vh_1 (32x32 at 208,88) has a contrast of 0."},
    {"FaintEasyPiece",
     [](ContentTree& t) {
       auto& p = t.PieceNamed("H_001_e_6");
       p.grey = 140;
       p.dot = 0;
     },
     CheckStages,
     "below 24 for an easy piece"},
    {"OutsideThePicture", [](ContentTree& t) { t.PieceNamed("H_001_e_5").x = 240; }, CheckStages,
     "H_001_e_5 (32x32 at 240,8) lies outside the 256x128 picture"},
    {"MissingRectangle", [](ContentTree& t) { t.pieces.pop_back(); }, CheckStages,
     "HideStage_1_veryhard has no rectangle for H_001_vh_1 (1 entries, 2 needed)"},
    {"SpriteOfAnotherSize", [](ContentTree& t) { t.PieceNamed("H_001_e_2").sw = 30; }, CheckStages,
     "H_001_e_2 is a 30x32 sprite but its rectangle (HideStage_1_easy entry 2) is 32x32"},
    {"WrongFilename", [](ContentTree& t) { t.filename["h"] = "001_e"; }, CheckStages,
     "HideStage_1_hard has the filename \"001_e\", expected \"001_h\""},
    // Decoys: the scenery repeats a piece's drawing.
    {"DuplicateOfAPiece",
     [](ContentTree& t) {
       Taller(t);
       t.scenery.push_back({"H_001_h_3", 60, 144});
     },
     EveryPass, "HideStage_1: H_001_h_3 (32x32 at 208,48) has a look-alike at 60,144: distance"},
    {"MirroredCopyOfAPiece",
     [](ContentTree& t) {
       Taller(t);
       t.PieceNamed("H_001_e_2").flag = true;
       t.scenery.push_back({"H_001_e_2", 140, 144, true});
     },
     EveryPass, "HideStage_1: H_001_e_2 (32x32 at 88,8) has a look-alike (mirrored) at 140,144: distance"},
    {"NearIdenticalRecolour",
     [](ContentTree& t) {
       Taller(t);
       t.scenery.push_back({"H_001_e_4", 200, 144, false, -20});
     },
     EveryPass, "HideStage_1: H_001_e_4 (32x32 at 168,8) has a look-alike at 200,144: distance"},
    // The stage screen over the picture: at 1024x768 its hint button covers 209..228 x 140..164
    // of the 256x192 picture and the screen's left edge cuts it at 23; the button moves right
    // on wider screens.
    {"PieceUnderTheHintButton",
     [](ContentTree& t) {
       Taller(t);
       t.stageScreen = true;
       auto& p = t.PieceNamed("H_001_vh_1");
       p.x = 212, p.y = 140;
     },
     EveryPass, "HideStage_1: H_001_vh_1 (32x32 at 212,140) lies under the hint button hint_btn at "},
    {"PieceCutByTheScreensEdge", [](ContentTree& t) { t.stageScreen = true; }, EveryPass,
     "HideStage_1: H_001_e_0 (32x32 at 8,8) is "},
};

class ContentCheckPlanted : public ContentCheck, public ::testing::WithParamInterface<PlantedFault> {};

TEST_P(ContentCheckPlanted, NamesTheFault) {
  GetParam().plant(*this);
  std::string notes;
  NoteSink previous = SetNoteSink([&](const std::string& note) { notes += "  " + note + "\n"; });
  Report report = RunPass(GetParam().pass);
  SetNoteSink(std::move(previous));
  EXPECT_TRUE(report.HasFault(GetParam().fault))
      << "wanted: " << GetParam().fault << "\ngot:\n" << Faults(report) << "notes:\n" << notes;
}

INSTANTIATE_TEST_SUITE_P(Each, ContentCheckPlanted, ::testing::ValuesIn(kPlanted),
                         [](const auto& param) { return std::string(param.param.name); });

// The tables of the tiny pack, when the build has made it, pass as the game loads them.
// Table texts the build would refuse, written into the packed archive afterwards: the check
// names each and survives (10,000 nested arrays once overflowed the stack).
TEST_F(ContentCheck, HostileTableTextsAreNamedFaults) {
  struct Case {
    const char* table;
    std::string text;
    const char* fault;
  };
  const Case cases[] = {
      {"common", "{\"listcommonRow\":[{\"id\":1,\"value\":" + std::string(10000, '[') + std::string(10000, ']') + "}]}",
       "common.json: line 1, column 1056: arrays and objects nest deeper than 1024 levels"},
      {"music", "{\"listmusicRow\":[],\"pad\":\"" + std::string(9u << 20, ' ') + "\"}",
       "over the limit of 8388608 for a JSON text; the game does not read it"},
  };
  for (const Case& c : cases) {
    const fs::path dir = PackTree();
    const fs::path archivePath = dir / "JsonData" / "Android" / "tables";
    const std::string entry = Engine::ArchiveEntryPath(Engine::kJsonDataFamily, "tables", std::string(c.table) + ".json");
    {
      auto archive = Engine::ZipArchive::OpenFile(archivePath.string());
      ASSERT_TRUE(archive);
      Engine::ZipWriter writer;
      for (const auto& e : archive->Entries())
        if (e.name != entry) writer.Add(e.name, *archive->Read(e.name), Engine::ZipMethod::Deflated);
      writer.Add(entry, c.text, Engine::ZipMethod::Deflated);
      ASSERT_TRUE(writer.Write(archivePath.string()));
    }
    Report load;
    PackedFolder folder = PackedFolder::Load(dir.string(), load);
    Report report;
    CheckTables(folder, report);
    EXPECT_TRUE(report.HasFault(c.fault)) << c.table << "\n" << Faults(report);
    EXPECT_TRUE(report.HasFault("loading stopped after")) << Faults(report);
  }
}

TEST(ContentCheckTinyPack, TablesPass) {
  const fs::path dir = fs::path(TUFFLE_BINARY_DIR) / "data" / "tiny";
  if (!fs::exists(dir / "JsonData")) GTEST_SKIP() << "no tiny pack in " << dir << " (build content_tiny)";
  Report load;
  PackedFolder folder = PackedFolder::Load(dir.string(), load);
  Report report;
  CheckTables(folder, report);
  EXPECT_TRUE(report.Clean()) << ContentTree::Faults(report);
}

// ---- the contrast measure on hand-made pictures ----

struct Picture {
  uint32_t w, h;
  std::vector<uint8_t> rgba;
  Picture(uint32_t w_, uint32_t h_, const std::function<uint8_t(int, int)>& grey, const std::function<uint8_t(int, int)>& alpha)
      : w(w_), h(h_), rgba(size_t(w_) * h_ * 4) {
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
        p[0] = p[1] = p[2] = grey(int(x), int(y));
        p[3] = alpha(int(x), int(y));
      }
  }
  RgbaView View() const { return RgbaView{rgba, w, 0, 0, w, h}; }
};

uint8_t Opaque(int, int) { return 255; }
bool InDisc(int x, int y) { return (x - 15.5) * (x - 15.5) + (y - 15.5) * (y - 15.5) <= 13 * 13; }

struct ContrastCase {
  const char* name;
  std::function<uint8_t(int, int)> ground;  // the plain picture, 96x96
  std::function<uint8_t(int, int)> piece;   // a 32x32 disc drawn at 32,32
  double low, high;                         // the contrast lies in [low, high]
};

TEST(PieceContrastMeasure, ScoresOutlineAndBodyAgainstTheGround) {
  const ContrastCase cases[] = {
      {"flat disc on flat ground of another grey", [](int, int) { return uint8_t(100); },
       [](int, int) { return uint8_t(160); }, 59.5, 60.5},
      {"disc of the ground's grey", [](int, int) { return uint8_t(100); }, [](int, int) { return uint8_t(100); }, 0, 0},
      // Stripes of 0 and 200, 2 px wide: a disc in the ground's own stripes is camouflaged, one
      // of their mean grey matches neither stripe and shows (the ground's pairs 3 px apart
      // differ by 200 across the stripes only, 50 on average).
      {"disc in the ground's stripes", [](int x, int) { return uint8_t(x / 2 % 2 ? 200 : 0); },
       [](int x, int) { return uint8_t((x + 32) / 2 % 2 ? 200 : 0); }, 0, 8},
      {"disc of the stripes' mean grey", [](int x, int) { return uint8_t(x / 2 % 2 ? 200 : 0); },
       [](int, int) { return uint8_t(100); }, 40, 60},
      // An outlined disc whose fill is the ground's grey still stands out by its dark outline.
      {"outlined disc filled with the ground's grey", [](int, int) { return uint8_t(100); },
       [](int x, int y) {
         double d = std::hypot(x - 15.5, y - 15.5);
         return uint8_t(d > 11 ? 0 : 100);
       },
       99, 101},
      // A bright disc whose rim is the ground's grey stands out by its body (59% of it is 140 off).
      {"bright disc with a rim of the ground's grey", [](int, int) { return uint8_t(100); },
       [](int x, int y) { return uint8_t(std::hypot(x - 15.5, y - 15.5) > 10 ? 100 : 240); }, 70, 95},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Picture ground(96, 96, c.ground, Opaque);
    Picture piece(32, 32, c.piece, [](int x, int y) { return uint8_t(InDisc(x, y) ? 255 : 0); });
    auto measured = MeasurePieceContrast(ground.View(), piece.View(), 32, 32);
    ASSERT_TRUE(measured);
    EXPECT_GE(measured->contrast, c.low);
    EXPECT_LE(measured->contrast, c.high);
    EXPECT_GT(measured->outline, 0);
  }
}

TEST(PieceContrastMeasure, RefusesWhatCannotBeMeasured) {
  Picture ground(32, 32, [](int, int) { return uint8_t(100); }, Opaque);
  Picture clear(32, 32, [](int, int) { return uint8_t(200); }, [](int, int) { return uint8_t(0); });
  Picture full(32, 32, [](int, int) { return uint8_t(200); }, Opaque);
  EXPECT_FALSE(MeasurePieceContrast(ground.View(), clear.View(), 0, 0)) << "a piece that shows nothing";
  EXPECT_FALSE(MeasurePieceContrast(ground.View(), full.View(), 0, 0)) << "a piece that covers the whole picture";
  RgbaView beyond = ground.View();
  beyond.height = 33;
  EXPECT_FALSE(MeasurePieceContrast(beyond, full.View(), 0, 0)) << "a view larger than its pixels";
  // A piece reaching past the picture's edge is measured on the part that lies inside.
  Picture big(64, 64, [](int, int) { return uint8_t(100); }, Opaque);
  EXPECT_TRUE(MeasurePieceContrast(big.View(), full.View(), -8, 40));
}

}  // namespace
}  // namespace Pack::Testing
