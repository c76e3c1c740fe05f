/*
 * Turns authoring folders into the output tree: zipped archives with a text manifest beside each,
 * a platform manifest per family, and plain files copied unchanged. Build scans the roots, runs
 * BuildFamily for the two families in turn and copies the plain files last. Within a family,
 * Prepare reads the non-picture files and the picture sizes, IndexFamily works from that input,
 * and PictureQueue's threads fill in converted pictures while the calling thread zips one archive
 * after another. Many faults are only added to the Report while work goes on, so a caller needs
 * the Report as well as the result.
 */
#include "pack/Build.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "pack/Authoring.h"
#include "pack/FamilyIndex.h"
#include "pack/Layout.h"
#include "pack/PngCodec.h"
#include "pack/Progress.h"
#include "platform/archive/EntryNames.h"
#include "platform/archive/FileIO.h"
#include "platform/archive/Ktx2.h"
#include "platform/archive/ManifestTotalInfo.h"
#include "platform/archive/PlatformManifest.h"
#include "platform/archive/TextManifest.h"
#include "platform/archive/ZipWriter.h"
#include "platform/archive/ZipArchive.h"
#include "platform/json/Json.h"

namespace Pack {

namespace fs = std::filesystem;

namespace {
// Case matters: "a.PNG" does not count as a picture and is stored unconverted under its own name.
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// One file on its way into an archive. For a picture, empty bytes after the conversion mean that
// it failed, and BuildFamily leaves the file out.
struct PreparedFile {
  std::string stored;  // path below the archive folder, as stored
  std::string source;
  bool png = false;
  std::vector<uint8_t> bytes;  // contents (pictures: filled by the conversion)
};

struct PreparedArchive {
  std::string name;
  std::vector<PreparedFile> files;  // sorted by stored path
};

// Width and height from a PNG's IHDR chunk (0, 0 when the file is not a PNG).
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {0, 0};
  uint8_t h[24] = {};
  size_t n = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and its type at
  // offset 12. IHDR must come first, so 24 bytes are enough to reach width and height.
  if (n != sizeof h || !std::equal(kSignature, kSignature + 8, h) || std::string_view((const char*)h + 12, 4) != "IHDR") {
    return {0, 0};
  }
  // PNG numbers are big-endian: 00 00 05 00 reads as 5 * 256 = 1280. The casts come before the
  // shifts because a byte promotes to signed int, where shifting a high byte by 24 could overflow.
  auto be = [&](int at) { return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 | h[at + 3]; };
  return {be(16), be(20)};
}

// Reads every file that is not a picture, maps pictures to their .ktx2 names, and fills the
// index input (texts of sheets, prefabs and object assets; picture sizes).
std::vector<PreparedArchive> Prepare(std::string_view family, const std::vector<AuthoringArchive>& archives,
                                     std::vector<ArchiveFiles>& indexInput, Report& report) {
  std::vector<PreparedArchive> out;
  for (const auto& archive : archives) {
    PreparedArchive prepared{archive.name, {}};
    ArchiveFiles files{archive.name, {}};
    std::set<std::string> stored;
    for (const auto& file : archive.files) {
      PreparedFile p;
      p.source = file.source;
      p.png = EndsWith(file.relative, ".png");
      p.stored = p.png ? file.relative.substr(0, file.relative.size() - 4) + ".ktx2" : file.relative;
      // "a.png" and "a.ktx2" both end up as "a.ktx2". The scan sorts "a.ktx2" first, so that file
      // is kept and the PNG is reported and dropped.
      if (!stored.insert(p.stored).second) {
        report.Fault(fmt::format("{}/{}/{}: two authoring files give the same stored file", family, archive.name, p.stored));
        continue;
      }
      StoredFile indexed{p.stored, {}, 0, 0};
      if (p.png) {
        // Only the header is read here, which lets the index be made before any picture is
        // converted. A file that is not a PNG passes with size 0, 0; its contents are not decoded
        // until PictureQueue::Work.
        auto [w, h] = PngSize(file.source);
        indexed.width = w;
        indexed.height = h;
      } else {
        auto bytes = Engine::ReadWholeFile(file.source, Engine::kMaxEntryBytes);
        if (!bytes) {
          report.Fault(fmt::format("{}: cannot be read or is over 256 MiB", file.source));
          continue;
        }
        p.bytes = std::move(*bytes);
        // The text is a second copy, made only for files the index reads, since the bytes
        // themselves are kept for the zip.
        if (IndexReadsText(p.stored)) indexed.text.assign(p.bytes.begin(), p.bytes.end());
        if (KindOfPath(p.stored) == AssetKind::Text) {
          Engine::Json::ParseError error;
          if (!Engine::Json::Parse(std::string_view((const char*)p.bytes.data(), p.bytes.size()), &error)) {
            // The file stays in the archive in spite of this fault, so the checks on the remaining
            // files still run.
            report.Fault(fmt::format("{}/{}/{}: not JSON: {}", family, archive.name, p.stored, error.ToString()));
          }
        }
      }
      files.files.push_back(std::move(indexed));
      prepared.files.push_back(std::move(p));
    }
    // Skips both pushes below. `out` and `indexInput` must stay parallel, because BuildFamily uses
    // one position for the archive and for its index result.
    if (prepared.files.empty()) {
      report.Fault(fmt::format("{}/{}: an archive folder without files", family, archive.name));
      continue;
    }
    out.push_back(std::move(prepared));
    indexInput.push_back(std::move(files));
  }
  return out;
}

// Converts every picture of a family to KTX2 on one shared queue of worker threads, in archive
// order, so that the jobs stay busy across archive boundaries (an archive holds only a few
// pictures). The writer waits for one archive at a time (WaitForArchive) while the workers go on
// with the next; they run at most `lookahead` pictures past the archive being written, which
// bounds what converted pictures are held in memory. Faults are reported in file order.
class PictureQueue {
 public:
  // Stores pointers into `archives` and references to `options` and `progress`. They must outlive
  // the queue, and neither the archive vector nor its file vectors may be resized while it exists.
  PictureQueue(std::string_view family, std::vector<PreparedArchive>& archives, const BuildOptions& options,
               Progress& progress)
      : _family(family), _options(options), _progress(progress) {
    for (size_t a = 0; a < archives.size(); ++a) {
      for (auto& f : archives[a].files) {
        if (f.png) _pictures.push_back({&f, a, &archives[a].name});
      }
    }
    _faults.resize(_pictures.size());
    _isDone.assign(_pictures.size(), false);
    _archiveEnd.assign(archives.size(), 0);
    // With 2, 0 and 3 pictures in three archives, this loop gives ends of 2, 0 and 5, and the next
    // one raises the middle 0 to 2.
    for (size_t i = 0; i < _pictures.size(); ++i) _archiveEnd[_pictures[i].archive] = i + 1;
    // An archive without pictures ends where the one before it ends.
    for (size_t a = 1; a < _archiveEnd.size(); ++a) _archiveEnd[a] = std::max(_archiveEnd[a], _archiveEnd[a - 1]);
    size_t jobs = static_cast<size_t>(std::max(options.jobs, 1));
    _lookahead = std::max<size_t>(4 * jobs, 16);
    // No more threads than pictures, and none for a family without pictures. They start last
    // because Work relies on the tables filled above.
    size_t threads = std::min(jobs, _pictures.size());
    for (size_t t = 0; t < threads; ++t) _pool.emplace_back([this] { Work(); });
  }
  ~PictureQueue() {
    {
      // _stop is set under the lock so that a worker between testing its condition and going to
      // sleep cannot miss the wake-up. A worker busy with a picture finishes it before join
      // returns, which also covers early returns from BuildFamily.
      std::lock_guard<std::mutex> hold(_lock);
      _stop = true;
    }
    _wake.notify_all();
    for (auto& t : _pool) t.join();
  }

  // Blocks until every picture of archive `index` is converted (or failed), reports its faults
  // and lets the workers run further ahead.
  void WaitForArchive(size_t index, Report& report) {
    size_t end = _archiveEnd.empty() ? 0 : _archiveEnd[index];
    std::unique_lock<std::mutex> hold(_lock);
    _done.wait(hold, [&] { return _finished >= end; });
    // Workers finish in any order but store faults by picture position, so reading them in
    // sequence here makes the report independent of thread timing.
    for (; _reported < end; ++_reported) {
      if (!_faults[_reported].empty()) report.Fault(_faults[_reported]);
    }
    _written = end;
    hold.unlock();
    _wake.notify_all();
  }

 private:
  struct Picture {
    PreparedFile* file;
    size_t archive;
    const std::string* archiveName;
  };

  void Work() {
    // The encoder and the image belong to one worker and serve picture after picture, so threads
    // share no conversion state.
    Engine::Ktx2Encoder encoder;
    RgbaImage image;
    Engine::Ktx2EncodeOptions encode;
    encode.srgb = true;
    encode.zstdLevel = _options.zstdLevel;
    encode.keyValues = {{"KTXwriter", "tuffle-pack"}};
    for (;;) {
      size_t i;
      {
        std::unique_lock<std::mutex> hold(_lock);
        _wake.wait(hold, [&] { return _stop || _next >= _pictures.size() || _next < _written + _lookahead; });
        if (_stop || _next >= _pictures.size()) return;
        i = _next++;
      }
      // Used without the lock: _next++ gave this picture to one worker alone, and the writer does
      // not touch its bytes until _finished has passed it.
      PreparedFile& file = *_pictures[i].file;
      std::string fault;
      std::string error;
      auto png = Engine::ReadWholeFile(file.source, Engine::kMaxEntryBytes);
      if (!png) {
        fault = fmt::format("{}: cannot be read", file.source);
      } else if (!DecodePngInto(*png, image, &error)) {
        fault = fmt::format("{}: not a usable PNG: {}", file.source, error);
      } else if (auto ktx = encoder.Encode(image.width, image.height, image.pixels, encode)) {
        file.bytes.assign(ktx->begin(), ktx->end());
      } else {
        fault = fmt::format("{}: cannot be converted to KTX2", file.source);
      }
      // Called outside _lock by several workers, and by BuildFamily as well, so Progress must cope
      // with concurrent calls. A failed picture takes its step too.
      _progress.Step(fmt::format("{}/{}", _family, *_pictures[i].archiveName));
      {
        // _finished moves only over an unbroken run of done pictures. If 0 and 2 are done it stays
        // at 1; once 1 is done it jumps to 3. Taking the lock here also makes file.bytes visible
        // to the waiting writer.
        std::lock_guard<std::mutex> hold(_lock);
        _faults[i] = std::move(fault);
        _isDone[i] = true;
        while (_finished < _pictures.size() && _isDone[_finished]) ++_finished;
      }
      _done.notify_all();
    }
  }

  std::string_view _family;
  const BuildOptions& _options;
  Progress& _progress;
  std::vector<Picture> _pictures;
  std::vector<std::string> _faults;
  std::vector<size_t> _archiveEnd;  // one past the last picture of each archive
  std::vector<bool> _isDone;
  size_t _lookahead = 16;
  size_t _next = 0;      // the next picture a worker takes
  size_t _finished = 0;  // every picture below this one is done
  size_t _written = 0;   // every picture below this one belongs to an archive already written
  size_t _reported = 0;
  bool _stop = false;
  std::mutex _lock;
  std::condition_variable _wake;
  std::condition_variable _done;
  std::vector<std::thread> _pool;
};

// The result comes from the error code, because create_directories answers false without an error
// when the folder already exists.
bool MakeFolder(const fs::path& dir, Report& report) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) report.Fault(fmt::format("{}: cannot be created: {}", dir.string(), ec.message()));
  return !ec;
}

bool WriteText(const fs::path& path, const std::string& text, Report& report) {
  if (Engine::WriteFileAtomically(path.string(), text)) return true;
  report.Fault(fmt::format("{}: cannot be written", path.string()));
  return false;
}

// Removes files of an earlier build that this build did not write (archives dropped since).
void RemoveStale(const fs::path& dir, const std::set<std::string>& written, Report& report) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // Subfolders are left alone. For an archive that is gone from the authoring roots, both the
    // zip and its ".manifest" file are removed here, since neither name is in `written`.
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    if (written.count(name)) continue;
    fs::remove(entry.path(), ec);
    if (ec) {
      report.Fault(fmt::format("{}: stale file cannot be removed: {}", entry.path().string(), ec.message()));
    } else {
      report.Warning(fmt::format("{}: removed, no longer built", entry.path().string()));
    }
  }
}

// Writes one family's folder. The archives come first, then the manifests that list them, and
// stale files go last; a failed write returns before any stale file is removed.
bool BuildFamily(const FamilyLayout& layout, const std::vector<AuthoringArchive>& authoring, const BuildOptions& options,
                 Progress& progress, Report& report) {
  std::vector<ArchiveFiles> indexInput;
  std::vector<PreparedArchive> archives = Prepare(layout.family, authoring, indexInput, report);
  FamilyIndex index = IndexFamily(layout.family, indexInput, report);

  fs::path dir = fs::path(options.out) / layout.folder;
  if (!MakeFolder(dir, report)) return false;
  std::set<std::string> written;
  Engine::PlatformManifest platform;
  Engine::ManifestTotalInfo total;
  // Declared after `archives`, so on any return it is destroyed first and its threads are joined
  // while the files they write to still exist.
  PictureQueue pictures(layout.family, archives, options, progress);
  for (size_t i = 0; i < archives.size(); ++i) {
    PreparedArchive& archive = archives[i];
    // Must come before file.bytes is read below: until it returns, workers may still be filling
    // this archive's pictures.
    pictures.WaitForArchive(i, report);
    Engine::ZipWriter zip;
    Engine::TextManifest text;
    for (auto& file : archive.files) {
      std::string entry = Engine::ArchiveEntryPath(layout.family, archive.name, file.stored);
      // The png test matters: an empty file that is not a picture is valid and still gets stored.
      if (file.png && file.bytes.empty()) continue;  // conversion failed, already reported
      zip.Add(entry, file.bytes, Engine::MethodForEntry(file.stored));
      text.assets.push_back(entry);
      // Swapping with an empty vector frees the memory at once, whereas clear() would keep the
      // capacity until the whole family is done.
      std::vector<uint8_t>().swap(file.bytes);  // the writer holds its own copy
    }
    const IndexedArchive& indexed = index.archives[i];
    text.dependencies.assign(indexed.dependencies.begin(), indexed.dependencies.end());
    if (!zip.Write((dir / archive.name).string())) {
      report.Fault(fmt::format("{}: cannot be written", (dir / archive.name).string()));
      return false;
    }
    if (!WriteText(dir / (archive.name + ".manifest"), Engine::WriteTextManifest(text), report)) return false;
    written.insert(archive.name);
    written.insert(archive.name + ".manifest");
    platform.assetBundles.push_back({archive.name, text.dependencies});
    total.infoList.push_back({archive.name, indexed.assets});
    progress.Step(fmt::format("{}/{}", layout.family, archive.name));
  }
  std::string manifestPath = (dir / Engine::kPlatformName).string();
  if (!Engine::WritePlatformManifestArchive(platform, manifestPath)) {
    report.Fault(fmt::format("{}: cannot be written", manifestPath));
    return false;
  }
  // RemoveStale deletes regular files whose names are not in this set, so whatever is written to
  // the folder has to be added before that call.
  written.insert(std::string(Engine::kPlatformName));
  if (layout.hasTotalInfo) {
    if (!WriteText(dir / Engine::kManifestTotalInfoFile, Engine::WriteManifestTotalInfo(total), report)) return false;
    written.insert(std::string(Engine::kManifestTotalInfoFile));
  }
  RemoveStale(dir, written, report);
  return true;
}
}  // namespace

bool Build(const BuildOptions& options, Report& report) {
  if (options.roots.empty() || options.out.empty()) {
    report.Fault("build needs at least one --in ROOT and an --out DIR");
    return false;
  }
  AuthoringTree tree = ScanAuthoring(options.roots, report);
  // One step for each archive plus one for each picture: two archives with three pictures between
  // them make 5 steps.
  size_t steps = tree.jsonData.size() + tree.resource.size();
  for (const auto* family : {&tree.jsonData, &tree.resource}) {
    for (const auto& archive : *family) {
      for (const auto& file : archive.files) steps += EndsWith(file.relative, ".png") ? 1 : 0;
    }
  }
  if (!MakeFolder(options.out, report)) return false;
  Progress progress(options.progress, steps);
  // The && stops after a failed first family, leaving the second unbuilt; Finish is still called
  // in either case.
  bool ok = BuildFamily(kFamilies[0], tree.jsonData, options, progress, report) &&
            BuildFamily(kFamilies[1], tree.resource, options, progress, report);
  progress.Finish();
  if (!ok) return false;
  for (const auto& file : tree.plainFiles) {
    fs::path target = fs::path(options.out) / file.relative;
    // The limit is 4 GiB, separate from the entry limit used for archives. The ull suffix is
    // needed because 4 << 30 does not fit in an int.
    auto bytes = Engine::ReadWholeFile(file.source, 4ull << 30);
    if (!bytes) {
      report.Fault(fmt::format("{}: cannot be read", file.source));
      // An unreadable plain file is reported but does not turn the result false, unlike a failed
      // write below.
      continue;
    }
    // Relative paths may contain folders: "Memory/a.mp4" needs "Memory" below the output folder
    // before it can be written.
    if (!MakeFolder(target.parent_path(), report)) return false;
    if (!Engine::WriteFileAtomically(target.string(), *bytes)) {
      report.Fault(fmt::format("{}: cannot be written", target.string()));
      return false;
    }
  }
  return true;
}

}  // namespace Pack
