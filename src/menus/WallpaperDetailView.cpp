/*
 * Looks up the viewer's elements once on awake, then fills them for each opening: SetData stores
 * which picture is meant and writes the numbers, and the SetImage overrides send a file name to
 * LoadPicture. Saving and sharing pick their file again from index and name, so these two must
 * keep matching the picture on show. An empty name means that the index identifies the picture.
 * Delayed steps run as routines that hold a Ref to the viewer and test it before touching
 * anything.
 */
#include "menus/WallpaperDetailView.h"

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "menus/WallPaperSharer.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/PhotoGallery.h"
#include "platform/render/PixelImage.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAssets.h"

namespace WenloSoft {

namespace {
// Takes null, so an element the lookup did not find is passed over.
void SetActive(Engine::GameObject* element, bool active) {
  if (element) element->SetActive(active);
}

// The action is taken by value so that it lives in the coroutine's own frame; a reference could
// dangle once the caller's temporary is gone during the wait.
Engine::Routine AfterSeconds(double seconds, std::function<void()> action) {
  co_await Engine::WaitSeconds(seconds);
  action();
}

Engine::Routine AfterOneFrame(std::function<void()> action) {
  co_await Engine::WaitFrames(1);
  action();
}
}  // namespace

void WallpaperDetailView::WenloAwake() {
  DetailViewBase::WenloAwake();
  Engine::GameObject& root = *gameObject();
  imgWallPaper = FindComponent<Engine::Image>(root, "imgWallPaper");
  imgWallPaperForCapture = FindComponent<Engine::Image>(root, "imgWallPaperForCapture");
  btnDownload = FindComponent<Engine::Button>(root, "btnDownload");
  btnShare = FindComponent<Engine::Button>(root, "btnShare");
  txtCurrent = FindComponent<Engine::Text>(root, "txtCurrent");
  txtTotal = FindComponent<Engine::Text>(root, "txtTotal");
  goIPhoneIcons = FindElement(root, "goIPhoneIcons");
  goSaveProgress = FindElement(root, "goSaveProgress");
  goSaveSuccess = FindElement(root, "goSaveSuccess");
  if (btnDownload) btnDownload->onClick.AddListener([this] { OnClickDownload(); });
  if (btnShare) btnShare->onClick.AddListener([this] { OnClickShare(); });
  // A missing element is logged, not fatal: the code below tests these pointers before use. The
  // capture copy, the mock-up and the two save notices are left out of the list, so their absence
  // goes unreported.
  for (const char* element : {"imgWallPaper", "btnDownload", "btnShare", "txtCurrent", "txtTotal"})
    if (!FindElement(root, element))
      WLDebug::LogError(fmt::format("WallpaperDetailView: the viewer has no element {}", element));
}

// Both SetData overloads come here first, which also clears a save notice left over from the
// previous opening. The padding turns 7 into "07" and leaves 123 as it is.
void WallpaperDetailView::SetNumbers(int index_, int totalCount_) {
  SetActive(goSaveProgress, false);
  SetActive(goSaveSuccess, false);
  if (txtCurrent) txtCurrent->SetText(fmt::format("{:02}", index_));
  if (txtTotal) txtTotal->SetText(fmt::format("{:02}", totalCount_));
}

void WallpaperDetailView::SetData(int index_, int totalCount_, std::function<void()> onHide_) {
  // Without this, a name kept from an earlier opening would make download and share pick that
  // picture instead of the indexed one.
  name.clear();
  SetNumbers(index_, totalCount_);
  DetailViewBase::SetData(index_, std::move(onHide_));
}

void WallpaperDetailView::SetData(int index_, int totalCount_, const std::string& name_,
                                  std::function<void()> onHide_) {
  name = name_;
  SetNumbers(index_, totalCount_);
  // The base overload called below receives only the name, so the index has to be stored here.
  index = index_;
  DetailViewBase::SetData(name_, std::move(onHide_));
}

void WallpaperDetailView::SetImage(int index_) {
  LoadPicture(WallPaperSharer::PictureFileName(index_, {}));
}

// The index passed is a constant 0, so the file depends on the name alone.
void WallpaperDetailView::SetImage(const std::string& name_) {
  LoadPicture(WallPaperSharer::PictureFileName(0, name_));
}

void WallpaperDetailView::LoadPicture(const std::string& fileName) {
  std::optional<std::string> bytes = fileName.empty() ? std::nullopt : WallPaperSharer::ReadPicture(fileName);
  Engine::PixelImage image;
  // The order of the test matters: the bytes are dereferenced only once they are known to exist.
  // An empty file name, a failed read and a failed decode all end in the same closing path.
  if (!bytes || !Engine::DecodePng(*bytes, image, fileName)) {
    // Closing again lets the carousel scroll: a viewer left waiting would hold it still.
    WLDebug::LogError(fmt::format(
        "WallpaperDetailView: the wallpaper \"{}\" cannot be shown; the viewer closes", fileName));
    Hide();
    return;
  }
  // The pivot in the middle, in whole pixels.
  const Engine::Vector2 pivot{static_cast<float>(image.width / 2) / static_cast<float>(image.width),
                              static_cast<float>(image.height / 2) / static_cast<float>(image.height)};
  // The image is moved away here, so the pivot must be computed before. Its halving is in
  // integers: a width of 5 gives 2 / 5 = 0.4, a width of 4 gives 0.5.
  sprite = Engine::SpriteFromPixels(fileName, std::move(image), pivot);
  for (Engine::Image* picture : {imgWallPaper, imgWallPaperForCapture})
    if (picture) picture->SetSprite(sprite);
  // Reached only with a decoded picture; the failing path has already returned.
  isLoadComplete = true;
}

void WallpaperDetailView::SetActiveForCapture(bool isShow) {
  if (!imgWallPaperForCapture) return;
  Engine::GameObject* copy = imgWallPaperForCapture->gameObject();
  auto* group = copy->GetComponent<Engine::CanvasGroup>();
  if (isShow) {
    copy->SetActive(true);
    // An earlier fade may have lowered the alpha, so showing the copy sets it back to full.
    if (group) group->alpha = 1;
  } else if (group) {
    // With a group the copy goes through DisappearImage; without one it is switched off at once.
    DisappearImage(group);
  } else {
    copy->SetActive(false);
  }
}

void WallpaperDetailView::OnClickDownload() {
  // This test comes before the click sound because OnClickShare plays that sound itself; the other
  // way round it would play twice.
  if (Engine::Device::Facts().androidSdkLevel < MIN_GALLERY_SDK) {
    OnClickShare();
    return;
  }
  WLSound::Instance()->effect().Play("menu_select");
  SetActive(goSaveProgress, true);
  const std::string fileName = WallPaperSharer::PictureFileName(index, name);
  std::optional<std::string> bytes = fileName.empty() ? std::nullopt : WallPaperSharer::ReadPicture(fileName);
  if (!bytes) return;  // the read never completes: the indicator's timer still hides it
  // The answer compares its own number with the latest one. If save 1 answers after save 2 has
  // begun, 1 differs from 2 and OnSaved is not called for it.
  const int serial = ++_saveSerial;
  Engine::Ref<WallpaperDetailView> self = this;
  Engine::Device::Gallery().SaveImage(
      ALBUM, fileName, std::move(*bytes), [self, serial, fileName](bool success) {
        WLDebug::Log(fmt::format("WallpaperDetailView: \"{}\" {} the gallery", fileName,
                                 success ? "is saved into" : "could not be saved into"));
        if (self && self->_saveSerial == serial) self->OnSaved(success);
      });
  StartRoutine(AfterSeconds(SAVE_PROGRESS_TIME, [self] {
    if (self) SetActive(self->goSaveProgress, false);
  }));
}

// Called only for the latest save. It may hide the indicator before the timer does; the timer then
// hides it a second time, without effect.
void WallpaperDetailView::OnSaved(bool success) {
  SetActive(goSaveProgress, false);
  if (!success) return;  // a failed save shows nothing more
  SetActive(goSaveSuccess, true);
  Engine::Ref<WallpaperDetailView> self = this;
  // A download begun while the notice is up raises the serial, and this older timer then leaves
  // the notice alone.
  const int serial = _saveSerial;
  StartRoutine(AfterSeconds(SAVE_SUCCESS_TIME, [self, serial] {
    if (self && self->_saveSerial == serial) SetActive(self->goSaveSuccess, false);
  }));
}

void WallpaperDetailView::OnClickShare() {
  WLSound::Instance()->effect().Play("menu_select");
  SetActive(goIPhoneIcons, false);
  // The same rule as in SetData: an empty name selects the picture by index.
  if (name.empty())
    WallPaperSharer::Instance().Share(index);
  else
    WallPaperSharer::Instance().Share(name);
  Engine::Ref<WallpaperDetailView> self = this;
  StartRoutine(AfterOneFrame([self] {
    if (self) SetActive(self->goIPhoneIcons, true);
  }));
}

// Also called by LoadPicture when a picture fails, so there may be no sprite yet. The Images give
// up their hold before the viewer drops its own, otherwise they would keep the texture alive.
void WallpaperDetailView::Hide() {
  if (sprite) {
    for (Engine::Image* picture : {imgWallPaper, imgWallPaperForCapture})
      if (picture) picture->SetSprite(nullptr);
    sprite.reset();  // the texture goes with the last holder
  }
  DetailViewBase::Hide();
}

}  // namespace WenloSoft
