// The wallpapers: item states by cleared episodes and the three extras, the carousel's start,
// the viewer's numbers and picture, saving into the gallery (its success flag, a second save of
// the same picture, an album that cannot be written, the share instead on an old system) and
// sharing (the file written under ScreenShot, the share text with the store link), and names
// that would leave their folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "MenusFixture.h"
#include "menus/MoreWallpaper.h"
#include "menus/WallPaperSharer.h"
#include "menus/WallpaperDetailView.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/Paths.h"
#include "platform/device/PhotoGallery.h"
#include "platform/device/ShareSheet.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAssets.h"

namespace WenloSoft {
namespace {

namespace fs = std::filesystem;
using Testing::MenusFixture;

// Reads the file as raw bytes. A path that cannot be opened gives an empty string instead of
// failing.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the menus over recording devices and four real PNG files on disk. The gallery and the share
// sheet belong to Engine::Device once installed; the two raw pointers here just look into them.
// Installing another device ends the recorder's life, so a test that swaps the gallery must not
// use `gallery` afterwards.
struct WallpaperFixture : MenusFixture {
  Engine::RecordingPhotoGallery* gallery = nullptr;
  Engine::RecordingShareSheet* sharing = nullptr;

  void SetUp() override {
    MenusFixture::SetUp();
    // Pictures are read from Wallpaper under the data folder, while shared files go under the user
    // folder. Keeping the two apart lets a test tell a written copy from its source.
    Engine::Paths::SetDataFolder(root);
    Engine::Paths::SetUserDataFolder(root + "/user");
    fs::create_directories(root + "/Wallpaper");
    // Each picture its own shade, so a mix-up shows.
    WritePicture("wp_ep01", 27, 48, 40);
    // The extras get shades 101, 102 and 103 and the episode picture has 40, so comparing file
    // bytes shows which picture was used.
    for (int n = 1; n <= 3; ++n)
      WritePicture(MoreWallpaper::ExtraName(n), 27, 48, static_cast<uint8_t>(100 + n));
    auto recorder = std::make_unique<Engine::RecordingPhotoGallery>();
    // The pointer is taken before the move, because `recorder` is empty once the device owns the
    // object.
    gallery = recorder.get();
    Engine::Device::InstallGallery(std::move(recorder));
    auto sheet = std::make_unique<Engine::RecordingShareSheet>();
    sharing = sheet.get();
    Engine::Device::InstallShareSheet(std::move(sheet));
  }
  // Facts, devices and paths outlive a single test, so each is put back here. The folders are
  // cleared last, which leaves them valid while the base fixture shuts the menus down.
  void TearDown() override {
    Engine::Device::SetFacts({});
    Engine::Device::InstallGallery(nullptr);
    Engine::Device::InstallShareSheet(nullptr);
    MenusFixture::TearDown();
    Engine::Paths::SetDataFolder("");
    Engine::Paths::SetUserDataFolder("");
  }
  void WritePicture(const std::string& name, int width, int height, uint8_t shade) {
    Engine::PixelImage image;
    image.width = width;
    image.height = height;
    // Four bytes a pixel: 27 x 48 gives 5184 bytes. The shade fills the alpha byte too.
    image.rgba.assign(static_cast<size_t>(width * height * 4), shade);
    ASSERT_TRUE(Engine::WritePng(Picture(name), image));
  }
  std::string Picture(const std::string& name) const { return root + "/Wallpaper/" + name + ".png"; }

  MoreWallpaper& Menu() { return *Frame().GetMenu<MoreWallpaper>(); }
  WallpaperDetailView& View() { return *Menu().detailView; }
  // Goes through the frame's own button rather than showing the menu directly. The 13 frames let
  // the frame open before the click; the menu then gets up to 30 more, and the loop stops as soon
  // as it is visible.
  void OpenWallpapers() {
    Frame().Show();
    Frames(13);
    Frame().OnClickButton(1);
    for (int i = 0; i < 30 && !Menu().IsShowInHierachy(); ++i) Frames(1);
    ASSERT_TRUE(Menu().IsShowInHierachy());
  }
  // A tap on carousel position `index` (the centred one) and the viewer's opening to its end.
  void OpenViewer(int index) {
    Menu().OnItemsClickedEvent(index, true);
    Frames(16);
  }
  // Position of the item whose selection mark is on, or -1 when none is marked, as with a locked
  // episode at the start.
  int Selected() {
    int found = -1;
    for (size_t i = 0; i < Menu().listScrollItem.size(); ++i)
      if (Menu().listScrollItem[i]->goSelect->activeSelf()) found = static_cast<int>(i);
    return found;
  }
  // A null element counts as not active, so a failed lookup reads the same as a hidden object.
  bool Active(Engine::GameObject* element) { return element && element->activeSelf(); }
};

// An episode item opens once the cleared count reaches its index: index 3 is locked at 2 and open
// at 3. An item with an extra's name ignores the count, even one of -1.
TEST(WallpaperStates, ExtrasAreAlwaysOpenAndEpisodeItemsOpenWithTheirClear) {
  const struct {
    int index;
    const char* name;
    int cleared;
    E_WallpaperState state;
  } cases[] = {
      {1, "", 0, E_WallpaperState::Lock},
      {1, "", 1, E_WallpaperState::UnLock},
      {3, "", 2, E_WallpaperState::Lock},
      {3, "", 3, E_WallpaperState::UnLock},
      {8, "", 30, E_WallpaperState::UnLock},
      {0, "wp_dlc_001", 0, E_WallpaperState::UnLock},
      {0, "wp_dlc_003", -1, E_WallpaperState::UnLock},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WallpaperScrollItem::StateOf(c.index, c.name, c.cleared), c.state)
        << c.index << c.name << c.cleared;
  EXPECT_EQ(MoreWallpaper::ExtraName(2), "wp_dlc_002");
}

TEST(WallpaperPageNumbers, LayoutForTheMenuWidth) {
  // v = (w - 45.5 - 262.5) / 70, fraction dropped; left edge w - (70 v - 70 + 80.5).
  const struct {
    float width;
    int numbers;
    float left;
  } cases[] = {{1250, 13, 329.5f}, {1136, 11, 355.5f}, {378, 1, 297.5f}};
  // At width 1250, 942 / 70 is 13.46, so 13 numbers fit and the left edge is 1250 - 920.5 = 329.5.
  // Width 378 leaves exactly 70, the least that still gives one number, with its edge at 378 -
  // 80.5 = 297.5.
  for (const auto& c : cases) {
    EXPECT_EQ(MoreWallpaper::PageNumbersFor(c.width), c.numbers) << c.width;
    EXPECT_FLOAT_EQ(MoreWallpaper::PageLeftFor(c.width), c.left) << c.width;
  }
}

// The page numbers under both carousels share their colouring; only the rule differs: a
// wallpaper's number by cleared episodes, the gallery's by cleared stages. Five stages cleared
// are one episode, so "2" is valid in the gallery and not among the wallpapers.
TEST_F(WallpaperFixture, PageNumbersAreRedWhileValidAndANonNumberReadsAsZero) {
  OpenLobby(5);
  OpenWallpapers();
  BackKey();
  OpenGallery();
  // The search takes in hidden children, which matters here because the wallpaper menu has already
  // been closed with the back key when its page item is looked up.
  auto firstPage = [](Engine::PageIndicator* indicator) -> WallpaperPageItem* {
    auto items = indicator->gameObject()->GetComponentsInChildren<WallpaperPageItem>(true);
    return items.empty() ? nullptr : items.front();
  };
  WallpaperPageItem* wallpaperPage = firstPage(Menu().pageIndicator);
  WallpaperPageItem* galleryPage =
      firstPage(Gallery().gameObject()->GetComponentInChildren<Engine::PageIndicator>(true));
  ASSERT_NE(wallpaperPage, nullptr);
  ASSERT_NE(galleryPage, nullptr);
  const Engine::Color red = WallpaperPageItem::VALID_COLOR, grey = WallpaperPageItem::INVALID_COLOR;
  // A number is red while it is not above the cleared count: 1 for the wallpapers, 5 for the
  // gallery. Text that is not wholly a number, such as "1x" or "", counts as 0 and so stays red.
  const struct {
    WallpaperPageItem* item;
    const char* value;
    Engine::Color color;
  } cases[] = {
      {wallpaperPage, "1", red},  {wallpaperPage, "2", grey}, {wallpaperPage, "x", red},
      {wallpaperPage, "1x", red}, {galleryPage, "2", red},    {galleryPage, "5", red},
      {galleryPage, "6", grey},   {galleryPage, "", red},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.item == wallpaperPage ? "wallpaper " : "gallery ") + c.value);
    c.item->SetText(c.value);
    auto texts = c.item->gameObject()->GetComponentsInChildren<Engine::Text>(true);
    // One of the two texts is hidden at a time, yet both must take the value and the colour, since
    // SetPage merely switches which one is seen.
    ASSERT_EQ(texts.size(), 2u) << "the normal and the current number";
    for (Engine::Text* text : texts) {
      EXPECT_EQ(text->text, c.value);
      EXPECT_EQ(text->color, c.color);
    }
  }
  for (WallpaperPageItem* item : {wallpaperPage, galleryPage}) {
    item->SetPage(3, true);
    EXPECT_TRUE(item->gameObject()->FindChild("txtSelect")->activeSelf());
    EXPECT_FALSE(item->gameObject()->FindChild("txtNormal")->activeSelf());
    item->SetPage(4, false);
    EXPECT_FALSE(item->gameObject()->FindChild("txtSelect")->activeSelf());
    EXPECT_TRUE(item->gameObject()->FindChild("txtNormal")->activeSelf());
  }
}

TEST_F(WallpaperFixture, ItemsStatesAndTheStartFollowTheClearedEpisodes) {
  const struct {
    int clearedStages;  // episode 1 is stages 1-5
    bool episodeLocked;
    int selected;
  } cases[] = {{0, true, -1}, {4, true, -1}, {5, false, 0}};
  // Four stages leave episode 1 unfinished, so its item stays locked and nothing is selected; the
  // fifth clears it and the start moves to position 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clearedStages);
    OpenLobby(c.clearedStages);
    OpenWallpapers();
    ASSERT_EQ(Menu().listScrollItem.size(), 4u) << "one episode wallpaper, then the three extras";
    std::vector<std::string> names;
    for (WallpaperScrollItem* item : Menu().listScrollItem) names.push_back(item->imageName);
    EXPECT_EQ(names, (std::vector<std::string>{"", "wp_dlc_001", "wp_dlc_002", "wp_dlc_003"}));
    WallpaperScrollItem& episode = *Menu().listScrollItem[0];
    // The two kinds of item are told apart by their fields: an episode item has its episode number
    // and no name, an extra has index 0 and a name.
    EXPECT_EQ(episode.index, 1);
    EXPECT_EQ(episode.state, c.episodeLocked ? E_WallpaperState::Lock : E_WallpaperState::UnLock);
    EXPECT_EQ(episode.goLock->activeSelf(), c.episodeLocked);
    EXPECT_FLOAT_EQ(episode.imgThumb->color.a, c.episodeLocked ? GalleryBaseScrollItem::LOCKED_ALPHA : 1.0f);
    for (size_t i = 1; i < 4; ++i) {
      EXPECT_EQ(Menu().listScrollItem[i]->state, E_WallpaperState::UnLock);
      EXPECT_EQ(Menu().listScrollItem[i]->index, 0);
      EXPECT_FALSE(Menu().listScrollItem[i]->goLock->activeSelf());
    }
    EXPECT_EQ(Selected(), c.selected);
    // A tap on a locked centred item opens nothing.
    OpenViewer(0);
    EXPECT_EQ(View().IsShowInHierachy(), !c.episodeLocked);
    // Closes whatever is on top: the wallpaper menu itself on the locked passes, the viewer on the
    // last one.
    BackKey();
  }
}

TEST_F(WallpaperFixture, TheViewerShowsNumbersAndPictureAndLetsItGoWhenItCloses) {
  OpenLobby(5);
  OpenWallpapers();
  OpenViewer(0);
  ASSERT_TRUE(View().IsShowInHierachy());
  // The viewer counts from one and pads to two digits, so carousel position 0 reads "01".
  EXPECT_EQ(View().txtCurrent->text, "01");
  EXPECT_EQ(View().txtTotal->text, "04");
  EXPECT_EQ(View().name, "");
  ASSERT_NE(View().sprite, nullptr);
  EXPECT_EQ(View().sprite->frame.width, 27);
  EXPECT_EQ(View().sprite->frame.height, 48);
  // Half of 27 is cut to 13, which puts the pivot at about 0.481 instead of 0.5.
  EXPECT_FLOAT_EQ(View().sprite->pivot.x, 13.0f / 27.0f);  // the middle in whole pixels
  EXPECT_EQ(View().imgWallPaper->GetSprite(), View().sprite);
  EXPECT_FALSE(Menu().scrollManager->scrollable) << "the carousel holds still under the viewer";
  // A weak pointer watches the picture without keeping it alive; a shared one would itself stop
  // the later expiry check from passing.
  std::weak_ptr<const Engine::SpriteAsset> picture = View().sprite;

  BackKey();  // the viewer first
  EXPECT_FALSE(View().IsShowInHierachy());
  EXPECT_TRUE(Menu().IsShowInHierachy());
  EXPECT_TRUE(Menu().scrollManager->scrollable);
  EXPECT_TRUE(picture.expired()) << "the viewer owns its picture and lets it go";

  OpenViewer(2);  // an extra wallpaper opens by its name
  EXPECT_EQ(View().txtCurrent->text, "03");
  EXPECT_EQ(View().txtTotal->text, "04");
  EXPECT_EQ(View().name, "wp_dlc_002");
  BackKey();
  BackKey();
  EXPECT_FALSE(Menu().IsShowInHierachy());
}

TEST_F(WallpaperFixture, APictureThatCannotBeReadClosesTheViewerAndTheCarouselScrollsAgain) {
  OpenLobby(5);
  OpenWallpapers();
  for (const char* bytes : {"", "not a picture"}) {
    std::ofstream(Picture("wp_dlc_003"), std::ios::binary | std::ios::trunc) << bytes;
    // Turns the first case into a missing file rather than an empty one. The second pass creates
    // the file again with bytes that do not decode.
    if (!*bytes) fs::remove(Picture("wp_dlc_003"));
    OpenViewer(3);
    EXPECT_FALSE(View().IsShowInHierachy());
    EXPECT_TRUE(Menu().scrollManager->scrollable);
    EXPECT_TRUE(log->Contains("cannot be shown; the viewer closes"));
  }
}

TEST_F(WallpaperFixture, TheSavedNoticeShowsOnlyOnTheGallerysSuccess) {
  OpenLobby(5);
  OpenWallpapers();
  OpenViewer(0);
  for (bool success : {true, false}) {
    SCOPED_TRACE(success);
    gallery->SetResult(success);
    View().OnClickDownload();
    EXPECT_TRUE(Active(View().goSaveProgress));
    Frames(1);  // the gallery's answer arrives on the main thread
    EXPECT_FALSE(Active(View().goSaveProgress));
    EXPECT_EQ(Active(View().goSaveSuccess), success);
    // With the answer's frame this makes 120 frames, two seconds at 60 a second, with the notice
    // still up; the next frame takes it down.
    Frames(119);
    EXPECT_EQ(Active(View().goSaveSuccess), success) << "shown for 2 s";
    Frames(1);
    EXPECT_FALSE(Active(View().goSaveSuccess));
  }
  // The recorder keeps the refused save as well, so both presses are counted whatever the result.
  ASSERT_EQ(gallery->History().size(), 2u);
  EXPECT_EQ(gallery->History()[0].album, "Tuffle");
  EXPECT_EQ(gallery->History()[0].fileName, "wp_ep01.png");
  EXPECT_EQ(gallery->History()[0].bytes, FileBytes(Picture("wp_ep01")));
  EXPECT_TRUE(sharing->History().empty());
}

TEST_F(WallpaperFixture, BelowSdkLevel29TheSaveButtonShares) {
  OpenLobby(5);
  OpenWallpapers();
  OpenViewer(1);
  // 28 is the last level below the limit, and 0 takes the same path.
  for (int level : {28, 0}) {
    Engine::DeviceFacts facts;
    facts.androidSdkLevel = level;
    Engine::Device::SetFacts(facts);
    View().OnClickDownload();
    // The share leaves at the end of the frame and repeated presses within one frame merge, so
    // frames must pass before the next press for both to count.
    Frames(2);
  }
  EXPECT_TRUE(gallery->History().empty());
  EXPECT_EQ(sharing->History().size(), 2u);
}

TEST_F(WallpaperFixture, ASecondSaveLandsOnceByteIdenticalAndAnAlbumThatCannotBeWrittenShowsNothing) {
  // Replaces the recorder with the gallery that writes real files, so the result is checked on
  // disk.
  Engine::Device::InstallGallery(std::make_unique<Engine::XdgPhotoGallery>(root + "/Pictures"));
  auto& desktop = static_cast<Engine::XdgPhotoGallery&>(Engine::Device::Gallery());
  OpenLobby(5);
  OpenWallpapers();
  OpenViewer(0);
  for (int i = 0; i < 2; ++i) {
    View().OnClickDownload();
    // The save finishes away from the main thread. Waiting for it first makes sure the following
    // frame has an answer to deliver.
    desktop.WaitIdle();
    Frames(1);
    EXPECT_TRUE(Active(View().goSaveSuccess));
  }
  const std::string album = root + "/Pictures/Tuffle";
  EXPECT_EQ(std::distance(fs::directory_iterator(album), fs::directory_iterator()), 1);
  EXPECT_EQ(FileBytes(album + "/wp_ep01.png"), FileBytes(Picture("wp_ep01")));
  // Lets the last success notice run out; otherwise it would still be up when the failing saves
  // expect none.
  Frames(120);

  // An album that cannot be written: a file in its place (and, for an ordinary user, a
  // read-only folder). The save fails quietly: no notice, the indicator gone, a log line.
  fs::create_directories(root + "/Blocked");
  std::ofstream(root + "/Blocked/Tuffle") << "not a folder";
  std::vector<std::string> folders{root + "/Blocked"};
  // The superuser can write into a folder whatever its mode bits say, so the read-only case would
  // not fail there.
  if (::geteuid() != 0) {
    fs::create_directories(root + "/ReadOnly/Tuffle");
    ::chmod((root + "/ReadOnly/Tuffle").c_str(), 0555);
    folders.push_back(root + "/ReadOnly");
  }
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    Engine::Device::InstallGallery(std::make_unique<Engine::XdgPhotoGallery>(folder));
    View().OnClickDownload();
    // The gallery is fetched anew because the install above destroyed the one `desktop` refers to.
    static_cast<Engine::XdgPhotoGallery&>(Engine::Device::Gallery()).WaitIdle();
    Frames(1);
    EXPECT_FALSE(Active(View().goSaveProgress));
    EXPECT_FALSE(Active(View().goSaveSuccess));
    EXPECT_TRUE(View().IsShowInHierachy());
  }
  EXPECT_TRUE(log->Contains("Gallery: "));
  if (::geteuid() != 0) ::chmod((root + "/ReadOnly/Tuffle").c_str(), 0755);
}

TEST_F(WallpaperFixture, ShareWritesThePictureUnderScreenShotAndHandsItWithTheTextAndLink) {
  OpenLobby(5);
  OpenWallpapers();
  OpenViewer(0);
  View().OnClickShare();
  EXPECT_FALSE(Active(View().goIPhoneIcons)) << "the mock-up hides while the picture is taken";
  EXPECT_TRUE(sharing->History().empty()) << "the share waits for the end of the frame";
  Frames(1);
  EXPECT_TRUE(Active(View().goIPhoneIcons));
  ASSERT_EQ(sharing->History().size(), 1u);
  const std::string shared = root + "/user/ScreenShot/tuffle_wallpaper_share.png";
  EXPECT_EQ(sharing->History()[0].filePath, shared);
  EXPECT_EQ(FileBytes(shared), FileBytes(Picture("wp_ep01")));
  const std::string& text = sharing->History()[0].text;
  // The link is 21 characters long, so this requires the text to end with it.
  EXPECT_EQ(text.substr(text.size() - 21), "market://details?id=x") << text;

  BackKey();
  OpenViewer(3);  // the next share replaces the file
  View().OnClickShare();
  View().OnClickShare();  // twice in one frame: one share
  Frames(2);
  // One share from the first picture and one from the double press.
  EXPECT_EQ(sharing->History().size(), 2u);
  EXPECT_EQ(FileBytes(shared), FileBytes(Picture("wp_dlc_003")));
}

TEST_F(WallpaperFixture, NamesThatWouldLeaveTheirFolderAreRefused) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {{"wp_dlc_001", "wp_dlc_001.png"},
               {"../wp_dlc_001", ""},
               {"a/b", ""},
               {"/etc/passwd", ""},
               {"..", ""},
               {".hidden", ""},
               {"-999", ""},
               {"a\\b", ""}};
  // A given name decides the file, not the episode number 1. A refused name gives an empty string.
  for (const auto& c : cases) EXPECT_EQ(WallPaperSharer::PictureFileName(1, c.name), c.file) << c.name;
  EXPECT_EQ(WallPaperSharer::PictureFileName(1, ""), "wp_ep01.png") << "the episode row's picture";
  // This path leads back to a picture that exists, so the refusal comes from the name and not from
  // a missing file.
  EXPECT_FALSE(WallPaperSharer::ReadPicture("../Wallpaper/wp_ep01.png"));
  EXPECT_TRUE(WallPaperSharer::ReadPicture("wp_ep01.png"));
  EXPECT_FALSE(WallPaperSharer::Instance().Share("../escape.png", "bytes", WallPaperSharer::SHARE_TEXT_ID));
  // One step up from ScreenShot is the user folder, which is where the file would have landed.
  EXPECT_FALSE(fs::exists(root + "/user/escape.png"));
  EXPECT_TRUE(sharing->History().empty());
}

}  // namespace
}  // namespace WenloSoft
