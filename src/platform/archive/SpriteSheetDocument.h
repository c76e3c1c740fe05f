// The record of a sprite sheet document ("name.sheet.json"): the texture's asset name and the
// named sprites with their rectangles, pivots and borders, as stored in an archive. Read by the
// game's sprite-sheet loader and by tuffle-pack's asset index and stage checks; each applies its
// own checks against the texture.
//   {"texture":"ui_skin","sprites":[
//     {"name":"btn_close","x":0,"y":0,"w":96,"h":96,"pivot":[0.5,0.5],"border":[0,0,0,0]}]}
#pragma once

#include <string>
#include <vector>

namespace Engine {

struct SheetSprite {
  std::string name;
  // Rectangle in whole texture pixels, origin at the top-left, y down.
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<float> pivot;  // fraction of the sprite, (0,0) bottom-left
  std::vector<int> border;   // pixels, for sliced images: left, bottom, right, top
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("x", x);
    v("y", y);
    v("w", w);
    v("h", h);
    v("pivot", pivot);
    v("border", border);
  }
};

struct SpriteSheetDocument {
  std::string texture;
  std::vector<SheetSprite> sprites;  // in sheet order
  template <class V>
  void VisitFields(V& v) {
    v("texture", texture);
    v("sprites", sprites);
  }
};

}  // namespace Engine
