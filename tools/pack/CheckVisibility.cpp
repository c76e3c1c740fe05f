/*
 * Measures what share of each piece's drawn pixels stays in view on the stage screen, and what
 * share each button or bar hides. StageScreen::Read keeps the document's text once a trial reading
 * has succeeded, and ViewsFor turns that text into views for one picture size and stores them.
 * CheckPieceVisibility then builds a Drawing per piece and counts its pixels against each view.
 * Without a usable document, Known() is false and nothing is measured.
 */
#include "pack/CheckVisibility.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "pack/CheckNotes.h"
#include "pack/StageRules.h"
#include "platform/archive/EntryNames.h"

namespace Pack {

namespace {

using PictureChecks::PictureBox;
using PictureChecks::StageScreenView;
using namespace StageRules;

// The drawn pixels of a piece (alpha >= kDrawnAlpha) as a summed-area table, so that the part
// of the drawing inside any box is counted at once.
class Drawing {
 public:
  // The table has an extra zero row and column, so entry (i, j) counts the drawn pixels left of
  // column i and above row j without special cases at the edges. Sprite bounds are not tested
  // here; the caller passes over sprites that run past the sheet's right or bottom edge.
  Drawing(const Engine::Ktx2Image& sheet, const Engine::SheetSprite& sprite, double x, double y)
      : _w(sprite.w), _h(sprite.h), _x(x), _y(y), _sums(size_t(_w + 1) * size_t(_h + 1), 0) {
    for (int j = 0; j < _h; ++j)
      for (int i = 0; i < _w; ++i) {
        // Four bytes per pixel, with alpha as the last one.
        const size_t p = (size_t(sprite.y + j) * sheet.width + size_t(sprite.x + i)) * 4 + 3;
        const int drawn = sheet.pixels[p] >= kDrawnAlpha ? 1 : 0;
        _sums[At(i + 1, j + 1)] = drawn + _sums[At(i, j + 1)] + _sums[At(i + 1, j)] - _sums[At(i, j)];
      }
  }
  int64_t Total() const { return _sums.back(); }
  // Drawn pixels whose centres lie in the box (picture pixels).
  int64_t Inside(const PictureBox& b) const {
    // Turns the box into half-open pixel ranges. With the piece at x 100, an edge at 100.5 gives
    // column 0, whose centre is exactly there, while 100.6 gives ceil(0.1) = 1.
    const int i0 = Column(b.x0), i1 = Column(b.x1), j0 = Row(b.y0), j1 = Row(b.y1);
    if (i1 <= i0 || j1 <= j0) return 0;
    return _sums[At(i1, j1)] - _sums[At(i0, j1)] - _sums[At(i1, j0)] + _sums[At(i0, j0)];
  }
  // Drawn pixels inside `visible` and outside every cover.
  int64_t Seen(const PictureBox& visible, const std::vector<PictureChecks::ScreenCover>& covers) const {
    // The box edges cut the sprite into cells that lie wholly inside or outside each box.
    std::vector<double> xs = {_x, _x + _w, visible.x0, visible.x1},
                        ys = {_y, _y + _h, visible.y0, visible.y1};
    for (const auto& c : covers) {
      xs.insert(xs.end(), {c.box.x0, c.box.x1});
      ys.insert(ys.end(), {c.box.y0, c.box.y1});
    }
    // Edges beyond the sprite are clamped onto its border and merge there, so the grid covers the
    // sprite and nothing else.
    auto tidy = [](std::vector<double>& v, double lo, double hi) {
      for (double& e : v) e = std::clamp(e, lo, hi);
      std::sort(v.begin(), v.end());
      v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    tidy(xs, _x, _x + _w);
    tidy(ys, _y, _y + _h);
    int64_t seen = 0;
    for (size_t a = 0; a + 1 < xs.size(); ++a)
      for (size_t b = 0; b + 1 < ys.size(); ++b) {
        // No box edge runs through a cell, so its centre answers for the whole cell.
        const double cx = (xs[a] + xs[a + 1]) / 2, cy = (ys[b] + ys[b + 1]) / 2;
        if (!visible.Contains(cx, cy)) continue;
        // A cell under two overlapping covers is dropped once, where subtracting each cover's
        // count would take it off twice.
        if (std::any_of(covers.begin(), covers.end(), [&](const auto& c) { return c.box.Contains(cx, cy); }))
          continue;
        // Neighbouring cells round their shared edge the same way, so no pixel is counted twice or
        // lost between them.
        seen += Inside({xs[a], ys[b], xs[a + 1], ys[b + 1]});
      }
    return seen;
  }

 private:
  size_t At(int i, int j) const { return size_t(j) * size_t(_w + 1) + size_t(i); }
  // First pixel column whose centre lies at or right of picture x.
  int Column(double x) const { return std::clamp(int(std::ceil(x - _x - 0.5)), 0, _w); }
  int Row(double y) const { return std::clamp(int(std::ceil(y - _y - 0.5)), 0, _h); }

  // Declared before _sums because the constructor sizes the table from them, and members are
  // initialised in declaration order.
  int _w, _h;
  double _x, _y;
  std::vector<int64_t> _sums;
};

std::string CoverName(const std::string& element) {
  if (element == "_goHideBg") return "the mission bar _goHideBg";
  if (element == "hint_btn") return "the hint button hint_btn";
  if (element == "pause_btn") return "the pause button pause_btn";
  return "the button " + element;
}

}  // namespace

StageScreen StageScreen::Read(const PackedFolder& folder, Report& report) {
  StageScreen screen;
  const PackedFamily* family = folder.Family(Engine::kResourceFamily);
  if (!family) return screen;
  auto it = family->index.names.find(kDocument);
  if (it == family->index.names.end() || it->second.kind != AssetKind::Prefab) {
    Note(fmt::format("{}: no stage screen document \"{}\": the pieces' visibility is not measured",
                     family->folder, kDocument));
    return screen;
  }
  // Matches the whole path or its last component, so a file whose name merely ends in the same
  // letters is not taken.
  const std::string file = std::string(kDocument) + ".prefab";
  for (const auto& archive : family->files)
    if (archive.name == it->second.archive)
      for (const auto& f : archive.files)
        if (f.path == file || (f.path.size() > file.size() && f.path.ends_with("/" + file)))
          screen._text = f.text;
  if (!screen._text) return screen;  // unreadable: the asset index reported it
  std::string error;
  // A trial reading, so that a bad document is reported once here. Its views are dropped; ViewsFor
  // reads again with the real picture size and asks for no error text.
  if (!PictureChecks::ReadStageScreenViews(*screen._text, 1250, 768, &error)) {
    report.Fault(fmt::format("{}/{}: {}: not a stage screen: {}", family->folder, it->second.archive,
                             kDocument, error));
    screen._text.reset();
  }
  return screen;
}

// The returned reference stays valid when other sizes are added, since map entries do not move. An
// empty list also marks a size not yet read, so a size that yields no views is read again on the
// next call.
const std::vector<StageScreenView>& StageScreen::ViewsFor(int width, int height) {
  auto& views = _views[{width, height}];
  if (views.empty() && _text)
    views = PictureChecks::ReadStageScreenViews(*_text, width, height, nullptr)
                .value_or(std::vector<StageScreenView>{});
  return views;
}

void CheckPieceVisibility(const StageObject& stage, const std::vector<StagePiece>& pieces,
                          const Engine::Ktx2Image& sheet, StageScreen& screen,
                          const std::function<void(const std::string&)>& fault) {
  if (!screen.Known()) return;
  const auto& views = screen.ViewsFor(stage.picture.w, stage.picture.h);
  for (const auto& piece : pieces) {
    const Engine::SheetSprite* sprite = stage.Sprite(piece.sprite);
    // Pieces without a rectangle inside the picture arrive here with rect empty. The sums are
    // widened to 64 bits so that large sheet coordinates cannot overflow.
    if (!piece.rect || !sprite || sprite->w <= 0 || sprite->h <= 0 ||
        int64_t(sprite->x) + sprite->w > sheet.width || int64_t(sprite->y) + sprite->h > sheet.height)
      continue;
    const Drawing drawing(sheet, *sprite, piece.rect->x, piece.rect->y);
    // A piece with no drawn pixel has no share to measure, and the divisions below would be by
    // zero.
    if (drawing.Total() == 0) continue;
    const std::string what =
        fmt::format("{} ({}x{} at {},{})", piece.sprite, int64_t(piece.rect->w), int64_t(piece.rect->h),
                    int64_t(piece.rect->x), int64_t(piece.rect->y));
    // The least seen share over every view, and per cover the most it hides.
    double least = 2;
    // No share exceeds 1, so the starting value 2 gives way to the first view. With no views this
    // stays null and the final test is skipped.
    const StageScreenView* leastView = nullptr;
    // Each entry starts as 0 with a null view, and only a larger share sets the view. Reading
    // worst.second below therefore relies on kMaxCoveredShare not being negative.
    std::map<std::string, std::pair<double, const StageScreenView*>> covered;
    for (const auto& view : views) {
      const double seen = double(drawing.Seen(view.visible, view.covers)) / double(drawing.Total());
      if (seen < least) least = seen, leastView = &view;
      for (const auto& cover : view.covers) {
        // Each cover is counted alone, without regard to the visible area or to other covers, so
        // pixels under two covers count towards both.
        const double hidden = double(drawing.Inside(cover.box)) / double(drawing.Total());
        auto& worst = covered[cover.element];
        if (hidden > worst.first) worst = {hidden, &view};
      }
    }
    for (const auto& [element, worst] : covered)
      if (worst.first > kMaxCoveredShare)
        fault(fmt::format("{} lies under {} at {}: {:.0f}% of its drawing hidden", what, CoverName(element),
                          worst.second->shape, 100 * worst.first));
    if (leastView && least < kMinVisibleShare)
      fault(fmt::format(
          "{} is {:.0f}% visible at {} (on screen and clear of the buttons and bar), below {:.0f}%", what,
          100 * least, leastView->shape, 100 * kMinVisibleShare));
  }
}

}  // namespace Pack
