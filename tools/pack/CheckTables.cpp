// The tables pass: loads the data tables from the packaged JSON-data archives through the data
// module's text seam, exactly as the game's boot does, and reports what loading and TableLint
// say, plus pictures of image sets that have no stage object. The limits are the game's own: a
// text over Engine::Json::kMaxTextBytes or nested deeper than Engine::Json::kMaxDepth, a cell
// over kMaxTableStringBytes, a number out of its field's range are each a fault.
#include <fmt/format.h>

#include <set>
#include <string>

#include "data/DataSeams.h"
#include "data/TableLint.h"
#include "data/WLDataManager.h"
#include "pack/ContentChecks.h"
#include "platform/archive/EntryNames.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace Pack {

namespace {
// Reinstates the text source that was installed before (the process may be a test).
class TextSourceScope {
 public:
  explicit TextSourceScope(WenloSoft::TextAssetSource source)
      : _previous(WenloSoft::SetTextAssetSource(std::move(source))) {}
  ~TextSourceScope() { WenloSoft::SetTextAssetSource(std::move(_previous)); }
  TextSourceScope(const TextSourceScope&) = delete;
  TextSourceScope& operator=(const TextSourceScope&) = delete;

 private:
  WenloSoft::TextAssetSource _previous;
};

// A text asset of the family by name, as the archive loader answers it: the .json file of that
// asset name, from whichever archive holds it. Like the game, an entry over the JSON reader's
// limit is not read (TooLarge reports it).
std::optional<std::string> TextAsset(const PackedFamily& family, const std::string& name) {
  auto it = family.index.names.find(name);
  if (it == family.index.names.end() || it->second.kind != AssetKind::Text) return std::nullopt;
  const std::string entry = Engine::ArchiveEntryPath(family.layout.family, it->second.archive, it->second.file);
  const PackedArchive* archive = family.Find(it->second.archive);
  const Engine::ZipEntryInfo* info = archive && archive->zip ? archive->zip->Find(entry) : nullptr;
  if (info && info->size > Engine::Json::kMaxTextBytes) return std::nullopt;
  Engine::LogCapture quiet;
  return family.ReadText(it->second.archive, entry);
}

// Entries of the JSON-data archives over the size the game reads.
void TooLarge(const PackedFamily& family, Report& report) {
  for (const auto& archive : family.archives) {
    if (!archive.zip) continue;
    for (const auto& entry : archive.zip->Entries()) {
      if (entry.size <= Engine::Json::kMaxTextBytes) continue;
      report.Fault(fmt::format("{}/{}: tables: {} holds {} bytes, over the limit of {} for a JSON text; the game does "
                               "not read it",
                               family.folder, archive.name, entry.name, entry.size, Engine::Json::kMaxTextBytes));
    }
  }
}

// One line per fault: the stack trace of a lookup report spans lines.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}
}  // namespace

void CheckTables(const PackedFolder& folder, Report& report) {
  const PackedFamily* json = folder.Family(Engine::kJsonDataFamily);
  if (!json || !json->platform) return;  // the folder's own faults already say why
  const std::string where = json->folder;
  TooLarge(*json, report);

  WenloSoft::WLDataManager data;
  {
    TextSourceScope scope([json](const std::string& name) { return TextAsset(*json, name); });
    Engine::LogCapture capture;
    data.LoadAllData(nullptr);
    for (const auto& line : capture.Lines()) {
      if (line.level == Engine::LogLevel::Error || line.level == Engine::LogLevel::Exception)
        report.Fault(fmt::format("{}: tables: {}", where, OneLine(line.text)));
    }
  }
  if (!data.isLoadComplete()) {
    report.Fault(fmt::format("{}: tables: loading stopped after {} of 8 tables; the rest is not checked", where,
                             data.storedTableCount()));
    return;
  }
  for (const auto& fault : WenloSoft::TableLint(data)) report.Fault(fmt::format("{}: tables: {}", where, fault));

  // Every picture of every image set needs its stage object.
  const PackedFamily* resource = folder.Family(Engine::kResourceFamily);
  if (!resource || !resource->platform) return;
  std::set<int32_t> reported;
  for (const auto& set : data.GetimgsetHDatabase().Rows()) {
    for (int32_t picture : set.image_list) {
      const std::string object = fmt::format("HideStage_{}", picture);
      auto it = resource->index.names.find(object);
      if (it != resource->index.names.end() && it->second.kind == AssetKind::Object) continue;
      if (!reported.insert(picture).second) continue;
      report.Fault(fmt::format("{}: tables: image set {} names picture {}, but no resource archive holds the "
                               "stage object \"{}\"",
                               where, set.id, picture, object));
    }
  }
}

}  // namespace Pack
