// The null backend: no GPU. It keeps the same texture and target bookkeeping as the GL backend
// (so bad handles and bad updates fail the same way) and counts what it would draw.
#include <fmt/format.h>

#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/FrameCounter.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureChecks.h"

namespace Engine {

FrameStats CountDrawList(const DrawList& list) {
  FrameCounter counter;
  counter.Reset();
  // Like the GL backend: a material's textures bind when the material changes, and again after
  // a change of target (the program state is set afresh there).
  const Material* applied = nullptr;
  // True at the start and after a target switch. A material with two textures drawn twice in a row
  // adds two binds; with a target switch in between it adds four.
  bool fresh = true;
  for (const DrawCommand& command : list.Commands()) {
    switch (command.kind) {
      case DrawCommandKind::Triangles: {
        // Leaves before `applied` and `fresh` change, so an empty draw neither counts nor hides a
        // bind that the next draw needs.
        if (command.indexCount == 0) break;
        const Material* material = command.state.material.get();
        if (material && (fresh || material != applied)) {
          for (size_t i = 0; i < material->Textures().size(); ++i) counter.ExtraBind();
        }
        // Also stored when there is no material, so drawing A, then none, then A counts A's
        // textures twice.
        applied = material;
        fresh = false;
        counter.Draw(command.state.texture, command.indexCount);
        break;
      }
      case DrawCommandKind::BeginTarget:
      case DrawCommandKind::EndTarget:
        counter.TargetSwitch();
        fresh = true;
        break;
      case DrawCommandKind::SetClip:
        break;
    }
  }
  return counter.Stats();
}

namespace {

// Textures and targets draw their ids from one counter starting at 1, so no number is handed out
// for both and 0 can mean failure. The first target made on a new renderer gets texture 1 and
// target 2.
class NullRenderer final : public Renderer {
 public:
  std::string_view BackendName() const override { return "null"; }

  TextureId CreateTexture(int width, int height, TextureFormat format, const uint8_t*,
                          TextureFilter) override {
    if (!CheckTextureSize("null", width, height)) return 0;
    const TextureId id = _nextId++;
    _textures[id] = {{width, height}, format};
    // Paired with NoteTextureGone, which gets the size and format stored here, so both notes
    // describe the same texture.
    NoteTextureMade({width, height}, format);
    return id;
  }
  bool UpdateTexture(TextureId texture, int x, int y, int width, int height, const uint8_t* pixels) override {
    auto it = _textures.find(texture);
    if (it == _textures.end()) {
      Log::Error(fmt::format("Renderer(null): update of unknown texture {}", texture));
      return false;
    }
    return CheckTextureUpdate("null", it->second.size, x, y, width, height, pixels);
  }
  void DestroyTexture(TextureId texture) override {
    auto it = _textures.find(texture);
    // An unknown or already destroyed id is ignored, so the texture is noted as gone only once.
    if (it == _textures.end()) return;
    NoteTextureGone(it->second.size, it->second.format);
    _textures.erase(it);
  }
  PixelSize TextureSize(TextureId texture) const override {
    auto it = _textures.find(texture);
    return it == _textures.end() ? PixelSize{} : it->second.size;
  }
  RenderTargetId CreateRenderTarget(int width, int height) override {
    // The target's texture is an ordinary entry in _textures, so it is size-checked, noted and can
    // be looked up like others. A refused size creates no target.
    const TextureId texture =
        CreateTexture(width, height, TextureFormat::Rgba8, nullptr, TextureFilter::Linear);
    if (texture == 0) return 0;
    const RenderTargetId id = _nextId++;
    _targets[id] = texture;
    return id;
  }
  void DestroyRenderTarget(RenderTargetId target) override {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    // The target owns its texture, so the two go together; the texture id is read from the entry
    // before it is erased.
    DestroyTexture(it->second);
    _targets.erase(it);
  }
  TextureId TargetTexture(RenderTargetId target) const override {
    auto it = _targets.find(target);
    return it == _targets.end() ? 0 : it->second;
  }
  bool RegisterShader(std::string_view, std::string_view) override { return true; }
  // Replaces the previous counts instead of adding to them; the size and clear colour do not
  // affect them.
  void Render(const DrawList& list, PixelSize, Color) override { _stats = CountDrawList(list); }
  bool ReadBackBuffer(PixelImage&) override {
    Log::Error("Renderer(null): no picture to read: screenshots need a GL context");
    return false;
  }
  // Only the logged failure is wanted, so a spare member is passed and the caller's picture stays
  // untouched.
  bool ReadTarget(RenderTargetId, PixelImage&) override { return ReadBackBuffer(_unused); }
  FrameStats LastFrameStats() const override { return _stats; }

 private:
  struct Texture {
    PixelSize size;
    TextureFormat format;
  };
  std::unordered_map<TextureId, Texture> _textures;
  std::unordered_map<RenderTargetId, TextureId> _targets;
  uint32_t _nextId = 1;
  FrameStats _stats;
  PixelImage _unused;
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer() {
  return std::make_unique<NullRenderer>();
}

}  // namespace Engine
