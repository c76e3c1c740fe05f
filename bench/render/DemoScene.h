// A test scene for the renderer: sliced and filled images, alpha, clipping, a render-target
// snapshot, the colour-reveal material over a picture, and text in the game's eleven languages.
// Used by the render demo (screenshots) and the frame benchmark.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/TextLayout.h"

namespace Engine::Demo {

struct Sample {
  const char* language;  // the game's language code
  std::string_view font;
  const char* text;
};
// A sentence in each language, with the font the game's font manager would choose.
const std::vector<Sample>& Samples();

class DemoScene {
 public:
  DemoScene(Renderer& renderer, FontLibrary& fonts);
  ~DemoScene();
  // Fills the list with the whole test scene for a 1280 x 720 screen.
  void Build(DrawList& list);
  // Fills the list with `sprites` atlas sprites and `labels` text labels (the benchmark load).
  void BuildLoad(DrawList& list, int sprites, int labels);

 private:
  Renderer& _renderer;
  FontLibrary& _fonts;
  TextDrawer _text;
  TextureId _atlas = 0;   // 256 x 256: a framed panel sprite and coloured tiles
  TextureId _plain = 0;   // the plain picture
  TextureId _colour = 0;  // its coloured version
  TextureId _splash = 0;  // a splash shape (Alpha8)
  RenderTargetId _snapshot = 0;
  std::shared_ptr<Material> _splashMaterials[3];
  std::vector<TextLayout> _sampleLayouts;
  std::vector<TextLayout> _loadLayouts;
};

}  // namespace Engine::Demo
