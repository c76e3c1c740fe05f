// The generated tiny pack: two runs give identical trees whatever the number of jobs, and every
// stage picture keeps the invariants the stage relies on (every sprite present, rectangles
// inside the picture and apart, a fair minimum size, a plain picture that is the coloured one in
// grey with every thing in it, sprites that lie on identical pixels of it, pieces clear of the
// stage screen's buttons and bar, no two pieces one drawing,
// difficulty that shows in measured size and contrast). Also the sound configuration.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "contentgen/ClipFilter.h"
#include "contentgen/Files.h"
#include "contentgen/Generator.h"
#include "contentgen/Image.h"
#include "contentgen/Scene.h"
#include "contentgen/StageScreen.h"
#include "contentgen/StageWriter.h"
#include "contentgen/Tables.h"

namespace fs = std::filesystem;
extern char** environ;

namespace Contentgen {
namespace {

using Engine::Json::Value;

std::string StageScreenPath() {
  return std::string(TUFFLE_SOURCE_DIR) + "/content/Resource/ingame/03_Ingame.prefab";
}

bool HaveArt() {
  return fs::is_directory("/usr/share/openclipart/svg") || fs::is_directory("/usr/share/openclipart/png");
}

// A name for this test binary's build: the pack it generates changes only when the binary does.
std::string BinaryStamp() {
  struct stat st {};
  if (::stat("/proc/self/exe", &st) != 0) return std::to_string(static_cast<long>(::getpid()));
  return fmt::format("{}-{}", static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                     static_cast<long long>(st.st_size));
}

class TinyPack : public ::testing::Test {
 protected:
  // ctest runs the cases as separate processes, side by side: the first to take the lock
  // generates the pack into the build folder and the others read it, so one test run pays for
  // one generation (the job-count comparison makes its own second one).
  static void SetUpTestSuite() {
    if (!HaveArt()) return;
    base_ = fmt::format("{}/test-cache/contentgen_tiny_{}", TUFFLE_BINARY_DIR, BinaryStamp());
    fs::create_directories(base_ + ".d");
    int lock = ::open((base_ + ".d/lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0) << "cannot open the pack's lock";
    ::flock(lock, LOCK_EX);
    if (!fs::exists(base_ + ".d/done")) {
      // Packs of earlier builds of this binary are of no further use.
      std::error_code ec;
      fs::path cache = fs::path(base_).parent_path();
      for (const auto& e : fs::directory_iterator(cache, ec)) {
        std::string name = e.path().filename().string();
        if (name.rfind("contentgen_tiny_", 0) == 0 && e.path() != fs::path(base_) &&
            e.path() != fs::path(base_ + ".d"))
          fs::remove_all(e.path(), ec);
      }
      fs::remove_all(base_);
      // Own tables, so the test does not move when the demo tables do.
      ok_ = WriteTables(SynthesizeTables(3, 4, 7), base_ + "/tables");
      std::string error;
      if (ok_) ok_ = Build(base_ + "/run0", 1, &error);
      if (ok_)
        std::ofstream(base_ + ".d/done") << "ok\n";
      else
        ADD_FAILURE() << "the tiny pack was not generated: " << error;
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
  }
  static bool Build(const std::string& out, int jobs, std::string* error) {
    GenerateOptions o;
    o.out = out;
    o.size = PackSize::Tiny;
    o.seed = 42;
    o.tablesDir = base_ + "/tables";
    o.stageScreen = StageScreenPath();
    o.jobs = jobs;
    GenerateReport report;
    return Generate(o, &report, error);
  }
  void SetUp() override {
    if (!HaveArt()) GTEST_SKIP() << "openclipart is not installed";
    ASSERT_TRUE(ok_);
  }
  static std::string Root() { return base_ + "/run0"; }
  static Value Json(const std::string& path) {
    auto text = ReadText(path);
    EXPECT_TRUE(text.has_value()) << path;
    auto v = Engine::Json::Parse(text.value_or(""));
    EXPECT_TRUE(v.has_value()) << path;
    return v.value_or(Value());
  }
  static inline std::string base_;
  static inline bool ok_ = true;
};

std::map<std::string, std::string> TreeOf(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file())
      files[fs::relative(e.path(), root).string()] = ReadText(e.path().string()).value_or("");
  return files;
}

TEST_F(TinyPack, TwoRunsWithDifferentJobCountsGiveIdenticalTrees) {
  std::string error;
  std::string second = fmt::format("{}/run1-{}", base_, static_cast<long>(::getpid()));
  ASSERT_TRUE(Build(second, 3, &error)) << error;
  auto a = TreeOf(base_ + "/run0"), b = TreeOf(second);
  std::error_code ec;
  fs::remove_all(second, ec);
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [path, bytes] : a) {
    auto it = b.find(path);
    ASSERT_NE(it, b.end()) << path;
    EXPECT_TRUE(it->second == bytes) << path << " differs between runs";
  }
}

TEST_F(TinyPack, EveryPartOfThePackIsThere) {
  std::string err;
  auto tables = LoadTables(Root() + "/JsonData/tables", &err);
  ASSERT_TRUE(tables) << err;
  ContentPlan plan = PlanFrom(*tables);
  for (const auto& ep : plan.episodes) {
    EXPECT_TRUE(
        fs::exists(fmt::format("{}/Resource/lobbyitem_{}/lobby_ep_{}.sheet.json", Root(), ep.id, ep.id)));
    if (ep.comingSoon) continue;
    EXPECT_TRUE(fs::exists(Root() + "/Wallpaper/" + ep.wallpaper + ".png")) << ep.wallpaper;
    EXPECT_GT(fs::file_size(Root() + "/Memory/" + ep.introMovie + ".mp4"), 1000u) << ep.introMovie;
  }
  for (const char* extra : {"wp_dlc_001", "wp_dlc_002", "wp_dlc_003"})
    EXPECT_TRUE(fs::exists(Root() + "/Wallpaper/" + extra + ".png"));
  for (const char* set :
       {"gallery/GalleryImages", "memory/MemoryImages", "memory/MemoryPreviewImages",
        "musicimages/MusicImages", "wallpaperimages/WallpaperImages", "title/TitlePictures"})
    EXPECT_TRUE(Json(Root() + "/Resource/" + set + ".asset").is_object()) << set;
  EXPECT_TRUE(fs::exists(Root() + "/Packaged/TouchFeedback/touch.png"));
  EXPECT_EQ(Json(Root() + "/Resource/gallery/GalleryImages.asset")["sprites"].size(),
            plan.stageFirstPicture.size());
}

TEST_F(TinyPack, SoundInfoNamesEveryEffectAndTrackWithTheirClips) {
  Value info = Json(Root() + "/JsonData/sound/SoundInfo.json");
  ASSERT_TRUE(info["arrSoundInfo"].is_array());
  std::set<std::string> effects;
  int bgm = 0;
  for (const auto& entry : info["arrSoundInfo"]) {
    EXPECT_FALSE(entry["path"].get<std::string>().empty());
    ASSERT_FALSE(entry["indexList"].empty());
    if (entry["type"] == "BGM") {
      for (const auto& name : entry["indexList"]) {
        bool found = false;
        for (int k = 1; k <= 7; ++k)
          found |= fs::exists(fmt::format("{}/Resource/bgm_{}/{}.ogg", Root(), k, name.get<std::string>()));
        EXPECT_TRUE(found) << name;
        ++bgm;
      }
      continue;
    }
    for (const auto& text : entry["indexList"]) {
      auto e = Engine::Json::Parse(text.get<std::string>());
      ASSERT_TRUE(e && (*e)["Name"].is_string() && (*e)["Index"].is_array()) << text;
      effects.insert((*e)["Name"].get<std::string>());
      for (const auto& clip : (*e)["Index"])
        EXPECT_TRUE(fs::exists(Root() + "/Resource/sound/" + clip.get<std::string>() + ".ogg"));
    }
  }
  EXPECT_EQ(bgm, 7);
  for (const char* n :
       {"menu_select", "tf_clear", "tf_get_wallpaper", "tf_btn_enter", "tf_btn_lock", "tf_menu_slide",
        "tf_move_theme", "tf_btn_title_enter", "tf_collect", "tf_error", "tf_hint"})
    EXPECT_TRUE(effects.count(n)) << n;
}

// Runs a program with its arguments (no shell) and answers its exit status.
int RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(TinyPack, IntroVideosShowTheEpisodesPictures) {
  const std::string frame = base_ + "/frame.png";
  ASSERT_EQ(RunProgram({"ffmpeg", "-v", "error", "-y", "-ss", "1.2", "-i", Root() + "/Memory/movie_ep01.mp4",
                        "-frames:v", "1", frame}),
            0);
  Image img = ReadPng(frame);
  ASSERT_EQ(img.Width(), 320);
  ASSERT_EQ(img.Height(), 180);
  double sum = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) sum += Luma(img.At(x, y));
  EXPECT_GT(sum / (img.Width() * img.Height()), 60) << "the middle of the video is not dark";
}

struct Piece {
  std::string name;
  int level;
  Rect rect;
  double area = 0, contrast = 0;
};

TEST_F(TinyPack, StagePicturesKeepTheirInvariants) {
  std::string err;
  auto tables = LoadTables(Root() + "/JsonData/tables", &err);
  ASSERT_TRUE(tables) << err;
  const ContentPlan plan = PlanFrom(*tables);
  ASSERT_FALSE(plan.pictures.empty());
  auto screen =
      ReadStageScreenLayout(ReadText(StageScreenPath()).value_or(""), kStageWidth, kStageHeight, &err);
  ASSERT_TRUE(screen) << err;
  double sumArea[3] = {0, 0, 0}, sumContrast[3] = {0, 0, 0};
  int count[3] = {0, 0, 0};
  for (int map : plan.pictures) {
    SCOPED_TRACE(fmt::format("picture {}", map));
    const std::string dir = fmt::format("{}/Resource/{}/HideStage_{}", Root(), StageArchiveName(map), map);
    const std::string ms = MapString(map);
    Value asset = Json(dir + ".asset");
    EXPECT_EQ(asset["type"], "StageDataBundle");
    EXPECT_EQ(asset["spriteList"]["spriteSheet"], fmt::format("HideStage_{}_sprites", map));
    Value sheet = Json(dir + "_sprites.sheet.json");
    std::map<std::string, Rect> sprites;
    for (const auto& s : sheet["sprites"])
      sprites[s["name"].get<std::string>()] = {s["x"], s["y"], s["w"], s["h"]};
    Image tex = ReadPng(dir + "_sprites.png");
    Image colour = ReadPng(dir + "_color.png");
    ASSERT_TRUE(sprites.count(fmt::format("H_{}_o", ms)));
    const Rect o = sprites[fmt::format("H_{}_o", ms)];
    ASSERT_EQ(o.w, kStageWidth);
    ASSERT_EQ(o.h, kStageHeight);
    ASSERT_EQ(colour.Width(), kStageWidth);
    Image plain = tex.Crop(o);
    // The plain picture is the coloured one in grey, every thing included: the colour reveal
    // and the clear colour what the player saw, and show nothing that was not there.
    Image plainGrey = colour;
    Desaturate(plainGrey);
    int worst = 0;
    for (int y = 0; y < kStageHeight; ++y)
      for (int x = 0; x < kStageWidth; ++x)
        for (int sh : {0, 8, 16})
          worst = std::max(
              worst, std::abs(int((plain.At(x, y) >> sh) & 255) - int((plainGrey.At(x, y) >> sh) & 255)));
    EXPECT_LE(worst, 1) << "the plain picture differs from the coloured one in grey";
    std::vector<Piece> pieces;
    std::vector<LookSignature> looks;
    const char* tags[] = {"e", "h", "vh"};
    const int counts[] = {kEasyPieces, kHardPieces, kVeryHardPieces};
    for (int lv = 0; lv < 3; ++lv) {
      Value rects = Json(fmt::format("{}_{}.json", dir, lv == 0 ? "easy" : lv == 1 ? "hard" : "veryhard"));
      EXPECT_EQ(rects["filename"], fmt::format("{}_{}", ms, tags[lv]));
      ASSERT_EQ(static_cast<int>(rects["list"].size()), counts[lv]);
      for (int i = 0; i < counts[lv]; ++i) {
        const Value& r = rects["list"][static_cast<size_t>(i)];
        Piece p{fmt::format("H_{}_{}_{}", ms, tags[lv], i), lv, {r["x"], r["y"], r["w"], r["h"]}};
        ASSERT_TRUE(sprites.count(p.name)) << p.name;
        ASSERT_TRUE(sprites.count(p.name + "_a")) << p.name << "_a";
        EXPECT_EQ(sprites[p.name].w, p.rect.w) << p.name;
        EXPECT_EQ(sprites[p.name].h, p.rect.h) << p.name;
        EXPECT_TRUE(p.rect.x >= 0 && p.rect.y >= 0 && p.rect.Right() <= kStageWidth &&
                    p.rect.Bottom() <= kStageHeight)
            << p.name;
        EXPECT_TRUE(screen->Allows(p.rect))
            << p.name << " lies under a button or the bar, or outside what a screen shows";
        EXPECT_GE(std::min(p.rect.w, p.rect.h), kMinPieceSide) << p.name;
        // The sprite lies on identical pixels: drawn over the plain picture it changes nothing,
        // so a find leaves the thing in place.
        Image sprite = tex.Crop(sprites[p.name]);
        double changed = 0;
        for (int y = 0; y < p.rect.h; ++y)
          for (int x = 0; x < p.rect.w; ++x) {
            uint32_t s = sprite.At(x, y), b = plain.At(p.rect.x + x, p.rect.y + y);
            double a = Image::Alpha(s) / 255.0;
            changed = std::max(changed, std::abs(Luma(s) + Luma(b) * (1 - a) - Luma(b)));
            p.area += a;
          }
        EXPECT_LE(changed, 1.5) << p.name << " changes the plain picture it is drawn over";
        p.contrast = PieceContrast(plain, sprite, p.rect.x, p.rect.y);
        EXPECT_GE(p.contrast, LeastContrast(static_cast<PieceLevel>(lv)))
            << p.name << " would fail tuffle-pack check";
        EXPECT_GT(p.area, kMinPieceSide * kMinPieceSide * 0.4) << p.name << " is hidden almost entirely";
        looks.push_back(SignatureOf(tex.Crop(sprites[p.name + "_a"])));
        pieces.push_back(p);
        sumArea[lv] += p.area;
        sumContrast[lv] += p.contrast;
        ++count[lv];
      }
    }
    for (size_t i = 0; i < pieces.size(); ++i)
      for (size_t j = i + 1; j < pieces.size(); ++j) {
        EXPECT_FALSE(pieces[i].rect.Overlaps(pieces[j].rect))
            << pieces[i].name << " overlaps " << pieces[j].name;
        EXPECT_GE(LookDistance(looks[i], looks[j]), kSameLook)
            << pieces[i].name << " and " << pieces[j].name << " are one drawing";
      }
  }
  // Difficulty is measured, not declared: easy pieces show the most, very hard ones the least
  // and with the least contrast.
  double area[3], contrast[3];
  for (int lv = 0; lv < 3; ++lv) {
    area[lv] = sumArea[lv] / count[lv];
    contrast[lv] = sumContrast[lv] / count[lv];
  }
  EXPECT_GT(area[0], area[1] * 1.5);
  EXPECT_GT(area[1], area[2]);
  EXPECT_LT(contrast[2], contrast[0] * 0.8);
}

}  // namespace
}  // namespace Contentgen
