#include "contentgen/ClipArt.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "contentgen/Random.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace Contentgen {
namespace {

// Which folders of the package feed which role. Sub-folders are included.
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
      {ClipRole::Person, {"people"}},
      {ClipRole::Thing,
       {"food", "containers", "recreation/toys", "recreation/sports", "recreation/music", "transportation/vehicles",
        "education/books", "electronics/bulb", "signs_and_symbols/clocks", "buildings/furniture", "recreation/party",
        "people/clothing/hats", "office/telephone", "tools"}},
  };
  return folders;
}

constexpr uintmax_t kMaxFileBytes = 900 * 1024;  // very large drawings rasterise slowly

// Files of a folder (recursively), sorted so the pick does not depend on directory order.
std::vector<std::string> ListFiles(const fs::path& dir, const char* ext, bool recursive, const std::vector<std::string>& exclude) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  auto take = [&](const fs::directory_entry& e) {
    if (!e.is_regular_file(ec) || e.path().extension() != ext) return;
    std::string p = e.path().string();
    for (const auto& x : exclude)
      if (p.rfind(x, 0) == 0) return;
    if (e.file_size(ec) > kMaxFileBytes) return;
    out.push_back(p);
  };
  if (recursive) {
    for (const auto& e : fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec)) take(e);
  } else {
    for (const auto& e : fs::directory_iterator(dir, ec)) take(e);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Trims to the drawn area and rejects what would look wrong standing in a scene.
Image Trim(Image full, double maxAspect, std::string* why) {
  Rect b = full.AlphaBounds(16);
  if (b.Empty() || b.w < 24 || b.h < 24) {
    *why = "nothing drawn";
    return {};
  }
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
  return img;
}

}  // namespace

const char* ClipRoleName(ClipRole role) {
  switch (role) {
    case ClipRole::Building: return "building";
    case ClipRole::Tree: return "tree";
    case ClipRole::Plant: return "plant";
    case ClipRole::Animal: return "animal";
    case ClipRole::Person: return "person";
    case ClipRole::Thing: return "thing";
    case ClipRole::Count: break;
  }
  return "?";
}

Image ClipLibrary::Rasterise(const std::string& path, int rasterSize, std::string* why, double maxAspect) {
  Image canvas;
  if (fs::path(path).extension() == ".png") {
    Image src = ReadPng(path);
    if (src.Empty()) {
      *why = "not a readable PNG";
      return {};
    }
    canvas = FitInto(src, rasterSize, rasterSize, 1.0);
  } else {
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &err);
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
    double k = rasterSize / std::max(w, h);
    int cw = std::max(1, static_cast<int>(std::lround(w * k))), ch = std::max(1, static_cast<int>(std::lround(h * k)));
    canvas = Image(cw, ch);
    cairo_surface_t* s = canvas.Surface();
    cairo_t* cr = cairo_create(s);
    RsvgRectangle viewport{0, 0, static_cast<double>(cw), static_cast<double>(ch)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    g_object_unref(handle);
    if (!ok) {
      *why = err ? err->message : "cannot be drawn";
      if (err) g_error_free(err);
      return {};
    }
  }
  return Trim(std::move(canvas), maxAspect, why);
}

bool ClipLibrary::Load(const ClipLoadOptions& options, std::string* error) {
  for (auto& v : _byRole) v.clear();
  _skipped = 0;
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
  };
  std::vector<Job> jobs;
  std::vector<std::string> used;
  for (const auto& rf : Folders()) {
    std::vector<std::string> files;
    for (size_t i = 0; i < rf.folders.size(); ++i) {
      // A folder named after another of the same role (plants and plants/flowers) is read flat.
      bool recursive = std::string(rf.folders[i]).find('/') != std::string::npos || rf.folders.size() == 1 ||
                       rf.role == ClipRole::Thing || rf.role == ClipRole::Animal;
      if (rf.role == ClipRole::Person) recursive = false;
      auto part = ListFiles(root / rf.folders[i], ext, recursive, {(root / "people/clothing").string()});
      files.insert(files.end(), part.begin(), part.end());
    }
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const std::string& f) { return std::find(used.begin(), used.end(), f) != used.end(); }),
                files.end());
    Random rnd = Random::For(options.seed, "clips", static_cast<int>(rf.role));
    rnd.Shuffle(files);
    size_t take = std::min(files.size(), static_cast<size_t>(options.perRole) * 2 + 4);
    for (size_t i = 0; i < take; ++i) {
      jobs.push_back({rf.role, files[i], {}, {}});
      used.push_back(files[i]);
    }
  }

  std::atomic<size_t> next{0};
  auto worker = [&]() {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      // Trees, people and buildings may stand tall; things that hide must be compact.
      ClipRole r = jobs[i].role;
      double aspect = (r == ClipRole::Tree || r == ClipRole::Person || r == ClipRole::Building) ? 4.5 : 3.0;
      jobs[i].image = Rasterise(jobs[i].path, options.rasterSize, &jobs[i].why, aspect);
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
    Clip c;
    c.path = j.path;
    c.role = j.role;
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
    list.push_back(std::move(c));
  }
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
