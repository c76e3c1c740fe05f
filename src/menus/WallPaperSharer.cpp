#include "menus/WallPaperSharer.h"

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "frame/WLDebug.h"
#include "frame/WLUtility.h"
#include "platform/device/Files.h"
#include "platform/device/Paths.h"
#include "platform/device/ShareSheet.h"

namespace WenloSoft {

namespace {
// The largest wallpaper file read (a phone-sized PNG is a few megabytes).
constexpr size_t MAX_PICTURE_BYTES = 64u << 20;

Engine::Routine ShareAtEndOfFrame(WallPaperSharer* sharer, void (*run)(WallPaperSharer*)) {
  co_await Engine::WaitEndOfFrame();
  run(sharer);
}
}  // namespace

void WallPaperSharer::Share(int32_t index_) {
  index = index_;
  name.clear();
  RunShare();
}

void WallPaperSharer::Share(const std::string& name_) {
  name = name_;
  RunShare();
}

void WallPaperSharer::RunShare() {
  // Two presses in one frame share once: the end of the frame reads the fields as they are then.
  if (_pending) return;
  _pending = true;
  WLUtility::SetStartTask(ShareAtEndOfFrame(this, [](WallPaperSharer* self) {
    self->_pending = false;
    std::string fileName = PictureFileName(self->index, self->name);
    if (fileName.empty()) return;
    std::optional<std::string> bytes = ReadPicture(fileName);
    if (!bytes) return;  // the share sheet stays unopened
    self->Share(SHARE_FILE, *bytes, SHARE_TEXT_ID);
  }));
}

bool WallPaperSharer::Share(const std::string& fileName_, const std::string& bytes_, int32_t stringId_) {
  if (!Engine::Files::IsPlainName(fileName_)) {
    WLDebug::LogError(fmt::format("WallPaperSharer: refused the share file name \"{}\"", fileName_));
    return false;
  }
  std::string folder = Engine::Paths::UserSubFolder(SHARE_FOLDER);
  if (folder.empty()) return false;
  std::string path = folder + "/" + fileName_;
  if (!Engine::Files::WriteAtomically(path, bytes_)) return false;
  Engine::Device::Sharing().Share(path, ShareText(stringId_), [path](bool success) {
    if (!success) WLDebug::LogWarning(fmt::format("WallPaperSharer: the share of \"{}\" did not open", path));
  });
  return true;
}

std::string WallPaperSharer::PictureFileName(int32_t index_, const std::string& name_) {
  std::string stem = name_;
  if (stem.empty()) {
    const WLData_episodeRow* row = WLDataManager::Instance().GetepisodeRow(index_);
    if (!row) return {};
    stem = row->wallpaper;
  }
  std::string fileName = stem + ".png";
  if (stem.empty() || stem == "-999" || !Engine::Files::IsPlainName(fileName)) {
    WLDebug::LogError(fmt::format("Wallpaper: \"{}\" is not a picture name", stem));
    return {};
  }
  return fileName;
}

std::optional<std::string> WallPaperSharer::ReadPicture(const std::string& fileName_) {
  if (!Engine::Files::IsPlainName(fileName_)) {
    WLDebug::LogError(fmt::format("Wallpaper: refused the file name \"{}\"", fileName_));
    return std::nullopt;
  }
  std::string path = Engine::Paths::DataFolder() + "/" + WALLPAPER_FOLDER + "/" + fileName_;
  std::optional<std::string> bytes = Engine::Files::ReadAll(path, MAX_PICTURE_BYTES);
  if (!bytes) WLDebug::LogError(fmt::format("Wallpaper: cannot read \"{}\"", path));
  return bytes;
}

std::string WallPaperSharer::ShareText(int32_t stringId_) {
  const WLDataManager& data = WLDataManager::Instance();
  const WLData_stringtableRow* row = data.GetstringtableRow(stringId_);
  std::string text = row ? row->GetLocalString() : std::string();
  // On a desktop the text is what the player pastes beside the picture: it carries the way to
  // the game. A missing share row is no error worth a stack trace, so it is looked up quietly.
  const auto& shares = data.GetShareDatabase().listshareRow();
  for (const WLData_shareRow& share : shares) {
    if (share.id == SHARE_ROW_ID && !share.store_address_aos.empty() && share.store_address_aos != "-999") {
      text += (text.empty() ? "" : "\n") + share.store_address_aos;
      break;
    }
  }
  return text;
}

}  // namespace WenloSoft
