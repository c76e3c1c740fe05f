// The look-alike pass: in every stage picture, as it shows at the start (the plain picture with
// every piece drawn at its rectangle), no place outside a piece looks like the piece, as it is or
// mirrored: a decoy the player would tap in vain. The search is the one the content generator
// runs while composing (common/PictureChecks.h). Faults name the stage, the piece, the place and
// the piece whose rectangle holds the place, if any; the distance of each match goes with it.
#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "common/PictureChecks.h"
#include "pack/CheckStageObject.h"
#include "pack/ContentChecks.h"

namespace Pack {

namespace {

using PictureChecks::ImageView;

bool Inside(const WenloSoft::PieceRect& r, int w, int h) {
  return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= float(w) && r.y + r.h <= float(h);
}

// The faults of one stage picture, in piece order.
std::vector<std::string> JudgePicture(const StageObject& stage, Engine::Ktx2Decoder& decoder) {
  std::vector<std::string> faults;
  if (!stage.sheetRead) return faults;
  auto image = stage.DecodeSheet(decoder);
  if (!image) return faults;
  auto view = [&](const Engine::SheetSprite& s) {
    return ImageView{image->pixels, int(image->width), s.x, s.y, s.w, s.h};
  };
  const ImageView plain = view(stage.picture);
  if (!plain.Valid()) return faults;  // outside its texture: reported by the asset index

  // The picture as the player meets it: every piece drawn over the plain picture.
  struct Placed {
    const StagePiece* piece;
    ImageView sprite;
  };
  std::vector<Placed> placed;
  for (const auto& piece : stage.pieces) {
    const Engine::SheetSprite* sprite = stage.Sprite(piece.sprite);
    if (!piece.rect || !sprite || !Inside(*piece.rect, plain.width, plain.height)) continue;
    const ImageView v = view(*sprite);
    if (v.Valid() && v.width == int(piece.rect->w) && v.height == int(piece.rect->h))
      placed.push_back({&piece, v});
  }
  std::vector<uint8_t> shown(size_t(plain.width) * size_t(plain.height) * 4);
  for (int y = 0; y < plain.height; ++y)
    std::copy_n(plain.At(0, y), size_t(plain.width) * 4, &shown[size_t(y) * size_t(plain.width) * 4]);
  for (const auto& p : placed) {
    const int px = int(p.piece->rect->x), py = int(p.piece->rect->y);
    for (int j = 0; j < p.sprite.height; ++j)
      for (int i = 0; i < p.sprite.width; ++i) {
        const uint8_t* s = p.sprite.At(i, j);
        uint8_t* d = &shown[(size_t(py + j) * size_t(plain.width) + size_t(px + i)) * 4];
        const int a = s[3];
        for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * a + d[c] * (255 - a) + 127) / 255);
      }
  }
  const ImageView picture{shown, plain.width, 0, 0, plain.width, plain.height};
  const PictureChecks::LookAlikeSearch search(picture);

  for (const auto& p : placed) {
    const auto& r = *p.piece->rect;
    for (const auto& match : search.Find(p.sprite, int(r.x), int(r.y))) {
      // The piece whose rectangle holds most of the matching place, when one does.
      std::string holder;
      int64_t most = 0;
      for (const auto& other : placed) {
        const auto& q = *other.piece->rect;
        const int64_t w = std::min<int64_t>(match.x + p.sprite.width, int64_t(q.x + q.w)) -
                          std::max<int64_t>(match.x, int64_t(q.x));
        const int64_t h = std::min<int64_t>(match.y + p.sprite.height, int64_t(q.y + q.h)) -
                          std::max<int64_t>(match.y, int64_t(q.y));
        if (w > 0 && h > 0 && w * h > most && other.piece != p.piece) {
          most = w * h;
          holder = other.piece->sprite;
        }
      }
      faults.push_back(
          fmt::format("{}: {} ({}x{} at {},{}) has a look-alike{} at {},{}{}: distance {:.3f}, below {:.2f}",
                      stage.where, p.piece->sprite, int64_t(r.w), int64_t(r.h), int64_t(r.x), int64_t(r.y),
                      match.mirrored ? " (mirrored)" : "", match.x, match.y,
                      holder.empty() ? "" : fmt::format(" (over {})", holder), match.distance,
                      PictureChecks::kLookAlikeThreshold));
    }
  }
  return faults;
}

}  // namespace

void CheckLookAlikes(const PackedFolder& folder, Report& report) {
  // Reading faults belong to the stages pass; this pass reads quietly.
  Report reading;
  std::vector<StageObject> stages;
  ReadStageObjects(folder, reading, [&](const StageObject& stage) { stages.push_back(stage); });

  // The pictures are judged on a few threads; the faults keep the stages' order.
  std::vector<std::vector<std::string>> faults(stages.size());
  const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
  std::mutex next;
  size_t taken = 0;
  auto work = [&] {
    Engine::Ktx2Decoder decoder;
    for (;;) {
      size_t i;
      {
        std::lock_guard lock(next);
        if (taken == stages.size()) return;
        i = taken++;
      }
      faults[i] = JudgePicture(stages[i], decoder);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  for (const auto& list : faults)
    for (const auto& f : list) report.Fault(f);
}

}  // namespace Pack
