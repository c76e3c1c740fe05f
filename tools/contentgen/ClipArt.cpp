#include "contentgen/ClipArt.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "contentgen/ClipFilter.h"
#include "contentgen/Files.h"
#include "contentgen/Random.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace Contentgen {

// Parsed documents ready to render, a few per drawing: a handle is used by one job at a time,
// so each concurrent picture job takes one of its own and gives it back.
struct ClipLibrary::Handles {
  std::mutex mutex;
  std::vector<std::vector<RsvgHandle*>> spare;  // by Clip::sourceIndex
  std::vector<const std::string*> source;        // the text each index parses
  ~Handles() {
    for (auto& list : spare)
      for (RsvgHandle* h : list) g_object_unref(h);
  }
};

namespace {

// Which folders of the package feed which role (sub-folders included unless the role reads a
// folder flat because a sub-folder feeds another role). Everything else of the package, and
// the folders ClipFilter keeps out, is never read.
struct RoleFolders {
  ClipRole role;
  std::vector<const char*> folders;
};

const std::vector<RoleFolders>& Folders() {
  static const std::vector<RoleFolders> folders = {
      {ClipRole::Building, {"buildings/homes", "buildings"}},
      {ClipRole::Tree, {"plants/trees"}},
      {ClipRole::Plant, {"plants/flowers", "plants"}},
      {ClipRole::Animal, {"animals"}},
      {ClipRole::Thing,
       {"food", "containers", "recreation/toys", "tools/toys", "recreation/sports", "recreation/music",
        "recreation/party", "recreation/holiday", "transportation/vehicles", "transportation/boating",
        "electronics/bulb", "buildings/furniture", "tools"}},
  };
  return folders;
}

constexpr uintmax_t kMaxFileBytes = 900 * 1024;  // very large drawings rasterise slowly

// Files of a folder (recursively), sorted so the pick does not depend on directory order.
std::vector<std::string> ListFiles(const fs::path& dir, const char* ext, bool recursive) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  auto take = [&](const fs::directory_entry& e) {
    if (!e.is_regular_file(ec) || e.path().extension() != ext) return;
    if (e.file_size(ec) > kMaxFileBytes) return;
    out.push_back(e.path().string());
  };
  if (recursive) {
    for (const auto& e : fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec)) take(e);
  } else {
    for (const auto& e : fs::directory_iterator(dir, ec)) take(e);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Trims to the drawn area and rejects what would look wrong standing in a scene. `bounds`
// receives the trimmed area on the canvas.
Image Trim(Image full, double maxAspect, std::string* why, Rect* bounds) {
  Rect b = full.AlphaBounds(16);
  if (b.Empty() || b.w < 24 || b.h < 24) {
    *why = "nothing drawn";
    return {};
  }
  *bounds = b;
  Image img = full.Crop(b);
  double aspect = static_cast<double>(img.Width()) / img.Height();
  if (aspect > maxAspect || aspect < 1 / maxAspect) {
    *why = "too long and thin";
    return {};
  }
  size_t solid = 0, drawn = 0, n = static_cast<size_t>(img.Width()) * static_cast<size_t>(img.Height());
  for (size_t i = 0; i < n; ++i) {
    uint8_t a = Image::Alpha(img.Data()[i]);
    if (a > 16) ++drawn;
    if (a > 240) ++solid;
  }
  double fill = static_cast<double>(drawn) / static_cast<double>(n);
  // A background fills its page to every corner; a house or a box fills most of its bounds too,
  // but not the corners of the page it was drawn on.
  int corners = 0;
  for (auto [cx, cy] : {std::pair{0, 0}, {img.Width() - 1, 0}, {0, img.Height() - 1}, {img.Width() - 1, img.Height() - 1}})
    corners += Image::Alpha(img.At(cx, cy)) > 200 ? 1 : 0;
  if (fill > 0.985 || (corners >= 3 && fill > 0.9)) {
    *why = "a full-page background";
    return {};
  }
  if (fill < 0.12 || solid < n / 20) {
    *why = "too faint (outline only)";
    return {};
  }
  if (LooksCutStraight(img)) {
    *why = "cut by a straight edge";
    return {};
  }
  return img;
}

// Union-find over every loaded drawing: the ones that look alike end in one family.
void AssignFamilies(std::array<std::vector<Clip>, static_cast<size_t>(ClipRole::Count)>& byRole) {
  std::vector<Clip*> all;
  for (auto& list : byRole)
    for (auto& c : list) all.push_back(&c);
  std::vector<LookSignature> looks;
  looks.reserve(all.size());
  for (const Clip* c : all) looks.push_back(SignatureOf(c->image));
  std::vector<size_t> parent(all.size());
  std::iota(parent.begin(), parent.end(), size_t{0});
  auto root = [&](size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      if (LookDistance(looks[i], looks[j]) < kSameLook) {
        Engine::Log::Info(fmt::format("contentgen: {} and {} look alike (distance {:.3f})", all[i]->path, all[j]->path,
                                      LookDistance(looks[i], looks[j])));
        parent[root(i)] = root(j);
      }
  for (size_t i = 0; i < all.size(); ++i) all[i]->family = static_cast<int>(root(i));
}

}  // namespace

const char* ClipRoleName(ClipRole role) {
  switch (role) {
    case ClipRole::Building: return "building";
    case ClipRole::Tree: return "tree";
    case ClipRole::Plant: return "plant";
    case ClipRole::Animal: return "animal";
    case ClipRole::Thing: return "thing";
    case ClipRole::Count: break;
  }
  return "?";
}

ClipLibrary::ClipLibrary() : _handles(std::make_unique<Handles>()) {}
ClipLibrary::~ClipLibrary() = default;

Image ClipLibrary::Rasterise(const std::string& path, int rasterSize, std::string* why, double maxAspect, Clip* clip) {
  Image canvas;
  Rect bounds;
  if (fs::path(path).extension() == ".png") {
    Image src = ReadPng(path);
    if (src.Empty()) {
      *why = "not a readable PNG";
      return {};
    }
    canvas = FitInto(src, rasterSize, rasterSize, 1.0);
    Image img = Trim(std::move(canvas), maxAspect, why, &bounds);
    if (clip) clip->source.reset();
    return img;
  }
  auto text = ReadText(path);
  if (!text || text->empty()) {
    *why = "cannot be read";
    return {};
  }
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text->data()), text->size(), &err);
  if (!handle) {
    *why = err ? err->message : "cannot be read";
    if (err) g_error_free(err);
    return {};
  }
  gdouble w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
    RsvgRectangle ink{}, logical{};
    if (rsvg_handle_get_geometry_for_element(handle, nullptr, &ink, &logical, nullptr) && ink.width > 0 && ink.height > 0) {
      w = ink.width;
      h = ink.height;
    } else {
      w = h = rasterSize;
    }
  }
  // The page at the preview size, with a quarter of room on every side: drawings often reach
  // past their page, and a canvas of the page's size would cut them along a straight line.
  const double k = rasterSize / std::max(w, h);
  const int pw = std::max(1, static_cast<int>(std::lround(w * k))), ph = std::max(1, static_cast<int>(std::lround(h * k)));
  const int pad = rasterSize / 4;
  canvas = Image(pw + 2 * pad, ph + 2 * pad);
  cairo_surface_t* s = canvas.Surface();
  cairo_t* cr = cairo_create(s);
  RsvgRectangle viewport{static_cast<double>(pad), static_cast<double>(pad), static_cast<double>(pw), static_cast<double>(ph)};
  bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  g_object_unref(handle);
  if (!ok) {
    *why = err ? err->message : "cannot be drawn";
    if (err) g_error_free(err);
    return {};
  }
  Image img = Trim(std::move(canvas), maxAspect, why, &bounds);
  if (clip && !img.Empty()) {
    clip->source = std::make_shared<const std::string>(std::move(*text));
    clip->viewX = viewport.x;
    clip->viewY = viewport.y;
    clip->viewW = viewport.width;
    clip->viewH = viewport.height;
    clip->trimX = bounds.x;
    clip->trimY = bounds.y;
  }
  return img;
}

Image ClipLibrary::Render(const Clip& clip, int w, int h, bool mirrored) const {
  w = std::max(1, w);
  h = std::max(1, h);
  mirrored = mirrored && clip.mirrorable;
  RsvgHandle* handle = nullptr;
  // A drawing of another library (or none) is parsed for this call only.
  bool ours = false;
  if (clip.source) {
    std::lock_guard<std::mutex> lock(_handles->mutex);
    ours = clip.sourceIndex < _handles->spare.size() && _handles->source[clip.sourceIndex] == clip.source.get();
    auto* spare = ours ? &_handles->spare[clip.sourceIndex] : nullptr;
    if (spare && !spare->empty()) {
      handle = spare->back();
      spare->pop_back();
    }
  }
  if (clip.source && !handle)
    handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(clip.source->data()), clip.source->size(), nullptr);
  Image out(w, h);
  cairo_surface_t* s = out.Surface();
  cairo_t* cr = cairo_create(s);
  if (mirrored) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  // The preview's trimmed area stretched over w x h: the same drawing, drawn at this size.
  cairo_scale(cr, static_cast<double>(w) / clip.image.Width(), static_cast<double>(h) / clip.image.Height());
  bool drawn = false;
  if (handle) {
    cairo_translate(cr, -clip.trimX, -clip.trimY);
    RsvgRectangle viewport{clip.viewX, clip.viewY, clip.viewW, clip.viewH};
    drawn = rsvg_handle_render_document(handle, cr, &viewport, nullptr);
  }
  if (!drawn) {
    cairo_identity_matrix(cr);
    if (mirrored) {
      cairo_translate(cr, w, 0);
      cairo_scale(cr, -1, 1);
    }
    cairo_scale(cr, static_cast<double>(w) / clip.image.Width(), static_cast<double>(h) / clip.image.Height());
    cairo_surface_t* in = clip.image.SourceSurface();
    cairo_set_source_surface(cr, in, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_surface_destroy(in);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  if (handle && ours) {
    std::lock_guard<std::mutex> lock(_handles->mutex);
    _handles->spare[clip.sourceIndex].push_back(handle);
  } else if (handle) {
    g_object_unref(handle);
  }
  return out;
}

Image ClipLibrary::RenderLongest(const Clip& clip, double longest, bool mirrored) const {
  const double k = longest / std::max(clip.image.Width(), clip.image.Height());
  return Render(clip, static_cast<int>(std::lround(clip.image.Width() * k)), static_cast<int>(std::lround(clip.image.Height() * k)),
                mirrored);
}

bool ClipLibrary::Load(const ClipLoadOptions& options, std::string* error) {
  for (auto& v : _byRole) v.clear();
  _skipped = 0;
  _handles = std::make_unique<Handles>();
  fs::path svgRoot = fs::path(options.artRoot) / "svg";
  fs::path pngRoot = fs::path(options.artRoot) / "png";
  std::error_code ec;
  bool haveSvg = fs::is_directory(svgRoot, ec);
  bool havePng = fs::is_directory(pngRoot, ec);
  if (!haveSvg && !havePng) {
    *error = fmt::format("no clip-art found under {}: install the Debian package openclipart-svg", options.artRoot);
    return false;
  }
  if (!haveSvg) Engine::Log::Warning("contentgen: openclipart-svg is missing, drawing from openclipart-png instead");
  const fs::path root = haveSvg ? svgRoot : pngRoot;
  const char* ext = haveSvg ? ".svg" : ".png";

  // Candidates per role: sorted, shuffled by the seed, taken with room for rejects.
  struct Job {
    ClipRole role;
    std::string path;
    Image image;
    std::string why;
    Clip clip;
  };
  std::vector<Job> jobs;
  std::vector<std::string> used;
  for (const auto& rf : Folders()) {
    std::vector<std::string> files;
    for (size_t i = 0; i < rf.folders.size(); ++i) {
      // A folder named after another of the same role (plants and plants/flowers) is read flat.
      bool recursive = std::string(rf.folders[i]).find('/') != std::string::npos || rf.folders.size() == 1 ||
                       rf.role == ClipRole::Thing || rf.role == ClipRole::Animal;
      auto part = ListFiles(root / rf.folders[i], ext, recursive);
      files.insert(files.end(), part.begin(), part.end());
    }
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const std::string& f) { return std::find(used.begin(), used.end(), f) != used.end(); }),
                files.end());
    Random rnd = Random::For(options.seed, "clips", static_cast<int>(rf.role));
    rnd.Shuffle(files);
    // Room for the filter's and the rasteriser's rejects.
    size_t take = std::min(files.size(), static_cast<size_t>(options.perRole) * 3 + 8);
    for (size_t i = 0; i < take; ++i) {
      jobs.push_back({rf.role, files[i], {}, {}, {}});
      used.push_back(files[i]);
    }
  }

  std::atomic<size_t> next{0};
  auto worker = [&]() {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      Job& job = jobs[i];
      const std::string rel = fs::path(job.path).lexically_relative(root).generic_string();
      std::string source;
      if (haveSvg) source = ReadText(job.path).value_or("");
      if (auto reason = RejectReason(rel, source)) {
        job.why = *reason;
        continue;
      }
      // Trees and buildings may stand tall; things that hide must be compact.
      ClipRole r = job.role;
      double aspect = (r == ClipRole::Tree || r == ClipRole::Building) ? 4.5 : 3.0;
      job.image = Rasterise(job.path, options.rasterSize, &job.why, aspect, &job.clip);
    }
  };
  std::vector<std::thread> threads;
  int n = std::max(1, options.jobs);
  for (int t = 1; t < n; ++t) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();

  for (auto& j : jobs) {
    auto& list = _byRole[static_cast<size_t>(j.role)];
    if (j.image.Empty()) {
      ++_skipped;
      Engine::Log::Info(fmt::format("contentgen: skipping clip-art {} ({})", j.path, j.why));
      continue;
    }
    if (list.size() >= static_cast<size_t>(options.perRole)) continue;
    Clip c = std::move(j.clip);
    c.path = j.path;
    c.role = j.role;
    // Animals and plants carry no writing that a mirror would turn round; things and
    // buildings may (a label, a shop sign the filter did not see), so they keep their side.
    c.mirrorable = j.role == ClipRole::Animal || j.role == ClipRole::Plant || j.role == ClipRole::Tree;
    double sum = 0, wsum = 0;
    const uint32_t* px = j.image.Data();
    for (size_t i = 0, e = static_cast<size_t>(j.image.Width()) * static_cast<size_t>(j.image.Height()); i < e; ++i) {
      double a = Image::Alpha(px[i]);
      if (a < 1) continue;
      sum += Luma(px[i]) / a * 255.0 * a;
      wsum += a;
    }
    c.luma = wsum > 0 ? sum / wsum : 128;
    c.image = std::move(j.image);
    if (c.source) {
      c.sourceIndex = _handles->spare.size();
      _handles->spare.emplace_back();
      _handles->source.push_back(c.source.get());
    }
    list.push_back(std::move(c));
  }
  AssignFamilies(_byRole);
  // Each role needs a few drawings for a scene to be composed at all.
  for (size_t r = 0; r < _byRole.size(); ++r) {
    size_t need = std::max<size_t>(3, std::min<size_t>(static_cast<size_t>(options.perRole), r == static_cast<size_t>(ClipRole::Thing) ? 20 : 4));
    if (_byRole[r].size() < need) {
      *error = fmt::format(
          "too few usable clip-art drawings of kind '{}' under {} ({} found, {} needed): install the Debian package "
          "openclipart-svg",
          ClipRoleName(static_cast<ClipRole>(r)), root.string(), _byRole[r].size(), need);
      return false;
    }
  }
  return true;
}

}  // namespace Contentgen
