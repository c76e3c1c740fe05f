// A material: the name of a shader plus named texture, float and vector properties, with a
// texture scale and offset per texture property. The UI's images carry one (the colour-reveal
// splashes each get their own copy); the draw list refers to it and the GL backend turns the
// properties into uniforms of the same name ("_Amount" → uniform float _Amount; a texture
// "_ColorTex" → sampler _ColorTex and its scale/offset → vec4 _ColorTex_ST).
//
// Built-in shaders:
//   "Sprite"      texture × vertex colour (the default of every draw).
//   "RevealMask"  the draw's texture is a splash shape used as a mask; "_ColorTex" is sampled in
//                 screen space: a screen coordinate running 0..1 (y up) over "_ScreenRect"
//                 (x, y, width, height in screen pixels; the whole target when unset), times
//                 the texture scale plus the offset. So the coloured picture stays aligned with
//                 the picture under it whatever the splash's own position, turn and scale.
//                 The mask's alpha orders the reveal: 0 is outside the shape and never shows;
//                 higher values show earlier. "_Amount" from 0 to "_FullAmount" (default 0.7)
//                 grows the visible part from nothing to the whole shape, with an edge
//                 "_Softness" wide (default 0.08, in mask alpha).
//   "Grayscale"   the sprite drawn in grey (its luminance, a little darkened), keeping its alpha.
// Property ids (PropertyId) are stable for the process, so callers may keep them in constants.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace Engine {

inline constexpr std::string_view kSpriteShader = "Sprite";
inline constexpr std::string_view kRevealMaskShader = "RevealMask";
inline constexpr std::string_view kGrayscaleShader = "Grayscale";

using MaterialVector = std::array<float, 4>;

class Material {
 public:
  explicit Material(std::string_view shader = kSpriteShader) : _shader(shader) {}

  // The process-wide id of a property name (the same name always answers the same id).
  static int PropertyId(std::string_view name);
  static const std::string& PropertyName(int id);

  const std::string& Shader() const { return _shader; }

  void SetTexture(int id, TextureId texture);
  void SetTexture(std::string_view name, TextureId texture) { SetTexture(PropertyId(name), texture); }
  TextureId GetTexture(int id) const;
  void SetTextureScale(int id, float x, float y);
  void SetTextureOffset(int id, float x, float y);
  void SetTextureScale(std::string_view name, float x, float y) { SetTextureScale(PropertyId(name), x, y); }
  void SetTextureOffset(std::string_view name, float x, float y) { SetTextureOffset(PropertyId(name), x, y); }
  // Scale x, scale y, offset x, offset y (1, 1, 0, 0 when never set).
  MaterialVector GetTextureScaleOffset(int id) const;

  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
  float GetFloat(int id, float fallback = 0) const;
  bool HasFloat(int id) const;

  void SetVector(int id, MaterialVector value);
  void SetVector(std::string_view name, MaterialVector value) { SetVector(PropertyId(name), value); }
  MaterialVector GetVector(int id, MaterialVector fallback = {0, 0, 0, 0}) const;

  struct TextureSlot {
    int id;
    TextureId texture;
    MaterialVector scaleOffset;
  };
  template <typename T>
  struct Slot {
    int id;
    T value;
  };
  const std::vector<TextureSlot>& Textures() const { return _textures; }
  const std::vector<Slot<float>>& Floats() const { return _floats; }
  const std::vector<Slot<MaterialVector>>& Vectors() const { return _vectors; }

 private:
  TextureSlot& TextureSlotFor(int id);

  std::string _shader;
  std::vector<TextureSlot> _textures;
  std::vector<Slot<float>> _floats;
  std::vector<Slot<MaterialVector>> _vectors;
};

}  // namespace Engine
