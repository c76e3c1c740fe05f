#include "contentgen/Sheet.h"

#include <algorithm>

#include "contentgen/Files.h"
#include "platform/json/Json.h"

namespace Contentgen {

bool WriteSheet(const std::string& dir, const std::string& texture, const std::vector<SheetSprite>& sprites, int maxWidth,
                std::vector<PackedSprite>* packed) {
  constexpr int kGutter = 2;
  int width = maxWidth;
  for (const auto& s : sprites) width = std::max(width, s.image.Width());
  // Shelf packing in the given order: rows left to right, a new row when one is full.
  std::vector<Rect> rects;
  int x = 0, y = 0, rowH = 0, usedW = 0;
  for (const auto& s : sprites) {
    int w = s.image.Width(), h = s.image.Height();
    if (x > 0 && x + w > width) {
      x = 0;
      y += rowH + kGutter;
      rowH = 0;
    }
    rects.push_back({x, y, w, h});
    x += w + kGutter;
    rowH = std::max(rowH, h);
    usedW = std::max(usedW, x - kGutter);
  }
  int height = std::max(1, y + rowH);
  Image tex(std::max(1, usedW), height);
  cairo_surface_t* surf = tex.Surface();
  cairo_t* cr = cairo_create(surf);
  // The texture starts transparent, so drawing OVER copies each sprite exactly (SOURCE would
  // clear everything outside the sprite being drawn).
  for (size_t i = 0; i < sprites.size(); ++i) DrawImage(cr, sprites[i].image, rects[i].x, rects[i].y);
  cairo_destroy(cr);
  cairo_surface_destroy(surf);

  Engine::Json::Value list = Engine::Json::Value::array();
  for (size_t i = 0; i < sprites.size(); ++i) {
    const auto& s = sprites[i];
    Engine::Json::Value e = Engine::Json::Value::object();
    e["name"] = s.name;
    e["x"] = rects[i].x;
    e["y"] = rects[i].y;
    e["w"] = rects[i].w;
    e["h"] = rects[i].h;
    e["pivot"] = {s.pivot[0], s.pivot[1]};
    e["border"] = {s.border[0], s.border[1], s.border[2], s.border[3]};
    list.push_back(std::move(e));
    if (packed) packed->push_back({s.name, rects[i]});
  }
  Engine::Json::Value doc = Engine::Json::Value::object();
  doc["texture"] = texture;
  doc["sprites"] = std::move(list);
  return WritePng(tex, dir + "/" + texture + ".png") && WriteText(dir + "/" + texture + ".sheet.json", Engine::Json::Write(doc));
}

}  // namespace Contentgen
