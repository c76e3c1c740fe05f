/*
 * Draws a frame's DrawList with OpenGL and owns the GL textures, framebuffers and shader programs
 * behind the engine's ids. Render clears the screen, uploads the list's vertices and indices once,
 * then walks the commands in order: Draw issues triangles, ApplyClip sets the scissor, and target
 * commands push and pop a stack of surfaces. Program, material, blend mode and main texture are
 * remembered between draws to skip repeated GL calls, and Render resets that memory at the start
 * of a frame. Start must succeed before anything else is called, and the GL context must be
 * current for all of it, destruction included.
 */
#include "platform/render/GlRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/FrameCounter.h"
#include "platform/render/GlShaders.h"
#include "platform/render/TextureChecks.h"

namespace Engine {

namespace {

// The format is kept because UpdateTexture needs it to name the pixel layout and DestroyTexture
// needs it to report what was freed.
struct GlTexture {
  GLuint name = 0;
  PixelSize size;
  TextureFormat format = TextureFormat::Rgba8;
};

// Owns its framebuffer and its colour texture. The texture also has an ordinary entry in
// _textures, so a draw can sample it like any other.
struct GlTarget {
  GLuint framebuffer = 0;
  TextureId texture = 0;
  PixelSize size;
};

// A linked shader with its uniform locations. A location of -1 means the shader has no such
// uniform, and GL ignores a glUniform call on it, so most setters need no test.
struct Program {
  GLuint name = 0;
  GLint viewport = -1;
  GLint flipY = -1;
  GLint mainTex = -1;
  std::unordered_map<int, GLint> uniforms;      // by material property id; -1 = not in the shader
  std::vector<std::pair<int, float>> defaults;  // floats a material may leave unset
};

GLuint Compile(GLenum type, const std::string& source, std::string_view what) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zeroed so that an empty log still prints as an empty string; GL cuts a longer log to fit and
    // terminates it.
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    Log::Error(fmt::format("Renderer(gl): shader '{}' does not compile: {}", what, info));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Joins the shared vertex shader with a fragment body placed after the common header. Answers 0
// after logging when a stage does not compile or the program does not link. Both stages are
// compiled before the test, so one attempt reports the errors of both.
GLuint Link(const std::string& fragmentBody, std::string_view what) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, GlShaders::kVertex, what);
  const GLuint fragment =
      Compile(GL_FRAGMENT_SHADER, std::string(GlShaders::kFragmentHeader) + fragmentBody, what);
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Attribute locations take effect only at link time, so these calls must come before
  // glLinkProgram. The numbers 0, 1 and 2 must match the glVertexAttribPointer calls in Start,
  // because one vertex array serves all programs.
  glBindAttribLocation(program, 0, "aPos");
  glBindAttribLocation(program, 1, "aUv");
  glBindAttribLocation(program, 2, "aColor");
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    Log::Error(fmt::format("Renderer(gl): shader '{}' does not link: {}", what, info));
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

class GlRenderer final : public Renderer {
 public:
  bool Start();
  ~GlRenderer() override;

  std::string_view BackendName() const override { return "gl"; }
  TextureId CreateTexture(int width, int height, TextureFormat format, const uint8_t* pixels,
                          TextureFilter filter) override;
  bool UpdateTexture(TextureId texture, int x, int y, int width, int height, const uint8_t* pixels) override;
  void DestroyTexture(TextureId texture) override;
  PixelSize TextureSize(TextureId texture) const override;
  RenderTargetId CreateRenderTarget(int width, int height) override;
  void DestroyRenderTarget(RenderTargetId target) override;
  TextureId TargetTexture(RenderTargetId target) const override;
  bool RegisterShader(std::string_view name, std::string_view fragmentSource) override;
  void Render(const DrawList& list, PixelSize viewport, Color clearColor) override;
  bool ReadBackBuffer(PixelImage& out) override;
  bool ReadTarget(RenderTargetId target, PixelImage& out) override;
  FrameStats LastFrameStats() const override { return _counter.Stats(); }

 private:
  // One level of the drawing stack. Framebuffer 0 is the screen.
  struct Surface {
    GLuint framebuffer;
    PixelSize size;
    bool flipped;  // a render target: rows top first
  };
  void BindSurface(const Surface& surface);
  void ApplyClip(const DrawCommand& command);
  void Draw(const DrawCommand& command);
  Program* ProgramFor(const Material* material);
  GLint Uniform(Program& program, int id, const char* suffix = "");
  GLuint TextureName(TextureId texture) const;
  bool ReadPixels(GLuint framebuffer, PixelSize size, bool flipRows, PixelImage& out);

  std::unordered_map<TextureId, GlTexture> _textures;
  std::unordered_map<RenderTargetId, GlTarget> _targets;
  // ProgramFor hands out pointers into this map, which stay valid when entries are added because
  // unordered_map does not move its elements.
  std::unordered_map<std::string, Program> _programs;
  std::unordered_set<std::string> _unknownShaders;  // each logged once
  // Textures and render targets draw from this one counter. It starts at 1, so 0 is free to mean
  // none: the first render target of a new renderer gets texture id 1 and target id 2.
  uint32_t _nextId = 1;
  GLuint _white = 0;
  GLuint _vao = 0, _vbo = 0, _ebo = 0;
  // Allocated capacity of the two buffers, not the bytes in use this frame.
  size_t _vboBytes = 0, _eboBytes = 0;
  // The bottom entry is the screen and the last one is the surface being drawn into. It is never
  // emptied during a frame, as Draw and ApplyClip read back().
  std::vector<Surface> _surfaces;
  Program* _currentProgram = nullptr;
  const Material* _currentMaterial = nullptr;
  bool _materialDirty = true;
  BlendMode _blend = BlendMode::Alpha;
  FrameCounter _counter;
  PixelSize _backBuffer;
};

bool GlRenderer::Start() {
  Program sprite;
  sprite.name = Link(GlShaders::kSpriteBody, kSpriteShader);
  Program reveal;
  reveal.name = Link(GlShaders::kRevealMaskBody, kRevealMaskShader);
  Program grey;
  grey.name = Link(GlShaders::kGrayscaleBody, kGrayscaleShader);
  if (!sprite.name || !reveal.name || !grey.name) return false;
  // GL sets uniforms to zero at link, so a material that leaves these unset would otherwise draw
  // with 0.
  reveal.defaults = {{Material::PropertyId("_FullAmount"), 0.7f}, {Material::PropertyId("_Softness"), 0.08f}};
  for (auto* entry : {&sprite, &reveal, &grey}) {
    entry->viewport = glGetUniformLocation(entry->name, "uViewport");
    entry->flipY = glGetUniformLocation(entry->name, "uFlipY");
    entry->mainTex = glGetUniformLocation(entry->name, "_MainTex");
  }
  _programs.emplace(std::string(kSpriteShader), std::move(sprite));
  _programs.emplace(std::string(kRevealMaskShader), std::move(reveal));
  _programs.emplace(std::string(kGrayscaleShader), std::move(grey));

  glGenTextures(1, &_white);
  glBindTexture(GL_TEXTURE_2D, _white);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ebo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  // The vertex array records the index buffer binding, so it has to be bound before this line.
  // Render then gets the index buffer back just by binding the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
  const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, u)));
  glEnableVertexAttribArray(2);
  // Normalized: a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(DrawVertex, color)));
  glBindVertexArray(0);
  return glGetError() == GL_NO_ERROR;
}

GlRenderer::~GlRenderer() {
  for (auto& [id, target] : _targets) glDeleteFramebuffers(1, &target.framebuffer);
  for (auto& [id, texture] : _textures) glDeleteTextures(1, &texture.name);
  for (auto& [name, program] : _programs) glDeleteProgram(program.name);
  glDeleteTextures(1, &_white);
  glDeleteBuffers(1, &_vbo);
  glDeleteBuffers(1, &_ebo);
  glDeleteVertexArrays(1, &_vao);
}

TextureId GlRenderer::CreateTexture(int width, int height, TextureFormat format, const uint8_t* pixels,
                                    TextureFilter filter) {
  if (!CheckTextureSize("gl", width, height)) return 0;
  GlTexture texture{0, {width, height}, format};
  glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // Rows are tightly packed. With GL's default alignment of 4, an Alpha8 image 3 pixels wide would
  // be read as if each row took 4 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint nearest = filter == TextureFilter::Nearest;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (format == TextureFormat::Alpha8) {
    // Coverage in the red channel, read by every shader as white with that alpha.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    std::vector<uint8_t> zeros;
    // Passing null to glTexImage2D would leave the contents undefined, so a texture made without
    // pixels is uploaded as zeros, which is fully transparent. The RGBA branch below does the same
    // with 4 bytes per pixel.
    if (!pixels) zeros.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels ? pixels : zeros.data());
  } else {
    std::vector<uint8_t> zeros;
    if (!pixels) zeros.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels ? pixels : zeros.data());
  }
  if (glGetError() != GL_NO_ERROR) {
    Log::Error(fmt::format("Renderer(gl): cannot make a {}x{} texture", width, height));
    glDeleteTextures(1, &texture.name);
    return 0;
  }
  const TextureId id = _nextId++;
  _textures[id] = texture;
  NoteTextureMade(texture.size, format);
  return id;
}

bool GlRenderer::UpdateTexture(TextureId texture, int x, int y, int width, int height,
                               const uint8_t* pixels) {
  auto it = _textures.find(texture);
  if (it == _textures.end()) {
    Log::Error(fmt::format("Renderer(gl): update of unknown texture {}", texture));
    return false;
  }
  // Refused before any GL call, so a rejected update leaves the texture as it was.
  if (!CheckTextureUpdate("gl", it->second.size, x, y, width, height, pixels)) return false;
  // This changes what is bound behind the frame counter's back. That is harmless between frames
  // because Render resets the counter, which makes the first draw bind its texture again.
  glBindTexture(GL_TEXTURE_2D, it->second.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool alpha = it->second.format == TextureFormat::Alpha8;
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return true;
}

void GlRenderer::DestroyTexture(TextureId texture) {
  auto it = _textures.find(texture);
  if (it == _textures.end()) return;
  glDeleteTextures(1, &it->second.name);
  NoteTextureGone(it->second.size, it->second.format);
  _textures.erase(it);
}

PixelSize GlRenderer::TextureSize(TextureId texture) const {
  auto it = _textures.find(texture);
  return it == _textures.end() ? PixelSize{} : it->second.size;
}

// Makes a zeroed RGBA texture and attaches it to a new framebuffer. On failure both are released
// and the answer is 0, so no half-made target is ever stored.
RenderTargetId GlRenderer::CreateRenderTarget(int width, int height) {
  const TextureId texture =
      CreateTexture(width, height, TextureFormat::Rgba8, nullptr, TextureFilter::Linear);
  if (texture == 0) return 0;
  GlTarget target{0, texture, {width, height}};
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _textures[texture].name, 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error(fmt::format("Renderer(gl): a {}x{} render target is not usable (status {:#x})", width, height,
                           status));
    glDeleteFramebuffers(1, &target.framebuffer);
    DestroyTexture(texture);
    return 0;
  }
  const RenderTargetId id = _nextId++;
  _targets[id] = target;
  return id;
}

void GlRenderer::DestroyRenderTarget(RenderTargetId target) {
  auto it = _targets.find(target);
  if (it == _targets.end()) return;
  glDeleteFramebuffers(1, &it->second.framebuffer);
  // The target owns its texture, so the id that TargetTexture gave out stops being known here and
  // later draws with it use the white texture.
  DestroyTexture(it->second.texture);
  _targets.erase(it);
}

TextureId GlRenderer::TargetTexture(RenderTargetId target) const {
  auto it = _targets.find(target);
  return it == _targets.end() ? 0 : it->second.texture;
}

// Adds a shader or replaces one of the same name. The new program is linked first, so when the
// source is bad the old one stays in use. A replacement starts with an empty uniform cache, since
// locations belong to one program, and with no default values.
bool GlRenderer::RegisterShader(std::string_view name, std::string_view fragmentSource) {
  Program program;
  program.name = Link(std::string(fragmentSource), name);
  if (!program.name) return false;
  program.viewport = glGetUniformLocation(program.name, "uViewport");
  program.flipY = glGetUniformLocation(program.name, "uFlipY");
  program.mainTex = glGetUniformLocation(program.name, "_MainTex");
  auto it = _programs.find(std::string(name));
  if (it != _programs.end()) {
    glDeleteProgram(it->second.name);
    it->second = std::move(program);
  } else {
    _programs.emplace(std::string(name), std::move(program));
  }
  return true;
}

// Answers the 1x1 white texture for an id not in the map. That includes 0, which is never handed
// out as a texture id.
GLuint GlRenderer::TextureName(TextureId texture) const {
  auto it = _textures.find(texture);
  return it == _textures.end() ? _white : it->second.name;
}

// Looks a uniform up once per program and caches the answer, -1 included, so a property the shader
// lacks does not cost a name lookup on each use.
GLint GlRenderer::Uniform(Program& program, int id, const char* suffix) {
  // Texture scale/offset uniforms live under negative keys so they never meet property ids.
  const int key = *suffix ? -1 - id : id;
  auto it = program.uniforms.find(key);
  if (it != program.uniforms.end()) return it->second;
  const std::string name = Material::PropertyName(id) + suffix;
  const GLint location = glGetUniformLocation(program.name, name.c_str());
  program.uniforms.emplace(key, location);
  return location;
}

// Chooses the sprite program when there is no material or its shader name is unknown. The second
// lookup cannot miss, because Start adds the sprite shader and nothing removes entries. An unknown
// name is logged only the first time it is met.
Program* GlRenderer::ProgramFor(const Material* material) {
  const std::string& shader = material ? material->Shader() : std::string();
  auto it = _programs.find(material ? shader : std::string(kSpriteShader));
  if (it == _programs.end()) {
    if (_unknownShaders.insert(shader).second) {
      Log::Error(fmt::format("Renderer(gl): no shader '{}'; drawing as a sprite", shader));
    }
    it = _programs.find(std::string(kSpriteShader));
  }
  return &it->second;
}

void GlRenderer::BindSurface(const Surface& surface) {
  glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
  glViewport(0, 0, surface.size.width, surface.size.height);
  // The scissor test would also limit glClear, so it is off before a surface is cleared. A clip
  // therefore does not carry over to another surface, nor come back when a target ends.
  glDisable(GL_SCISSOR_TEST);
  _currentProgram = nullptr;  // the viewport uniforms change with the surface
}

// Turns the clip rectangle into a GL scissor in whole pixels of the current surface. Edges are
// rounded outwards so partly covered pixels still draw: x 10.4 with width 5.2 gives left 10, right
// 16 and w 6.
void GlRenderer::ApplyClip(const DrawCommand& command) {
  if (!command.clipped) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const Surface& surface = _surfaces.back();
  const float left = std::max(0.0f, std::floor(command.clip.x));
  const float top = std::max(0.0f, std::floor(command.clip.y));
  const float right = std::min(static_cast<float>(surface.size.width), std::ceil(command.clip.Right()));
  const float bottom = std::min(static_cast<float>(surface.size.height), std::ceil(command.clip.Bottom()));
  // A clip wholly outside the surface gets right <= left and so size 0, which draws nothing. The
  // width is tested too because rounding would widen an empty clip: x 10.4 with width 0 runs from
  // 10 to 11, one pixel.
  const GLsizei w = right > left && command.clip.width > 0 ? static_cast<GLsizei>(right - left) : 0;
  const GLsizei h = bottom > top && command.clip.height > 0 ? static_cast<GLsizei>(bottom - top) : 0;
  // GL counts scissor rows from the bottom. On a screen 600 high, a clip with top 100 and height
  // 50 starts at 600 - 100 - 50 = 450. A render target stores its top row first, so there it
  // starts at 100.
  const GLint glY =
      surface.flipped ? static_cast<GLint>(top) : surface.size.height - static_cast<GLint>(top) - h;
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(left), glY, w, h);
}

// Brings GL to the state the command asks for, touching only what differs from the previous draw,
// then draws its range of indices. Order matters: the program must be in use before its uniforms
// are set.
void GlRenderer::Draw(const DrawCommand& command) {
  const Material* material = command.state.material.get();
  Program* program = ProgramFor(material);
  // Also true for the first draw after a surface switch, because BindSurface clears
  // _currentProgram. That is how the new size and flip reach the shader.
  if (program != _currentProgram) {
    glUseProgram(program->name);
    const Surface& surface = _surfaces.back();
    glUniform2f(program->viewport, static_cast<float>(surface.size.width),
                static_cast<float>(surface.size.height));
    glUniform1f(program->flipY, surface.flipped ? -1.0f : 1.0f);
    glUniform1i(program->mainTex, 0);
    _currentProgram = program;
    // Uniform values belong to a program, so the material's values must be sent again even when
    // the material is the same.
    _materialDirty = true;
  }
  if (_materialDirty || material != _currentMaterial) {
    // Defaults go first and the material's own values overwrite them. Without this, a material
    // that leaves one unset would inherit the value of the last material drawn with the same
    // program.
    for (const auto& [id, value] : program->defaults) glUniform1f(Uniform(*program, id), value);
    if (material) {
      // Unit 0 is reserved for the main texture, so the material's own textures start at 1. A slot
      // the shader does not use takes no unit.
      GLint unit = 1;
      for (const auto& slot : material->Textures()) {
        const GLint sampler = Uniform(*program, slot.id);
        _counter.ExtraBind();  // counted like the null backend, which cannot see the shader
        if (sampler < 0) continue;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, TextureName(slot.texture));
        glUniform1i(sampler, unit);
        glUniform4fv(Uniform(*program, slot.id, "_ST"), 1, slot.scaleOffset.data());
        ++unit;
      }
      // The main texture bind further down acts on the active unit, so unit 0 has to be selected
      // again.
      glActiveTexture(GL_TEXTURE0);
      for (const auto& slot : material->Floats()) glUniform1f(Uniform(*program, slot.id), slot.value);
      for (const auto& slot : material->Vectors())
        glUniform4fv(Uniform(*program, slot.id), 1, slot.value.data());
    }
    _currentMaterial = material;
    _materialDirty = false;
  }
  if (command.state.blend != _blend) {
    _blend = command.state.blend;
    switch (_blend) {
      case BlendMode::Alpha:
        // Alpha has its own factors so that a render target collects correct coverage: a source
        // alpha of 0.5 over an empty target gives 0.5, where using GL_SRC_ALPHA for alpha as well
        // would give 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Premultiplied:
        // The source colour is already multiplied by its alpha, so it is added unscaled.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        // Adds light to the colour and leaves the destination's alpha unchanged.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
  }
  // A copy, because Stats() returns a reference to the counters that the next line changes. The
  // counter decides whether a bind is needed: it counts one only when the texture differs from the
  // last, so the figures and the real binds of the main texture agree.
  const FrameStats before = _counter.Stats();
  _counter.Draw(command.state.texture, command.indexCount);
  if (_counter.Stats().textureBinds != before.textureBinds) {
    glBindTexture(GL_TEXTURE_2D, TextureName(command.state.texture));
  }
  // With an index buffer bound, the last argument is a byte offset into it: firstIndex 6 becomes
  // 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(command.firstIndex) * sizeof(uint32_t)));
}

// Draws one frame to the screen. An empty list still clears it. The viewport is remembered as the
// size ReadBackBuffer will read.
void GlRenderer::Render(const DrawList& list, PixelSize viewport, Color clearColor) {
  _counter.Reset();
  _backBuffer = viewport;
  _surfaces.assign(1, Surface{0, viewport, false});
  BindSurface(_surfaces.back());
  glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_BLEND);
  _blend = BlendMode::Alpha;
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  // Forgotten each frame so that a material whose values changed since the last frame is sent
  // again, even though its pointer is the same.
  _currentMaterial = nullptr;
  _materialDirty = true;
  if (list.Indices().empty() && list.Commands().empty()) return;

  // One upload per frame; the buffers only grow, so a steady frame reallocates nothing.
  glBindVertexArray(_vao);
  // Unlike the index buffer, this binding is not part of the vertex array, so it is made
  // explicitly for the uploads below.
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  const size_t vertexBytes = list.Vertices().size() * sizeof(DrawVertex);
  const size_t indexBytes = list.Indices().size() * sizeof(uint32_t);
  if (vertexBytes > _vboBytes) {
    // Twice the need, to leave room for growth: a frame of 10000 bytes allocates 20000, and later
    // frames up to that size reuse the buffer.
    _vboBytes = vertexBytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboBytes), nullptr, GL_STREAM_DRAW);
  }
  if (indexBytes > _eboBytes) {
    _eboBytes = indexBytes * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_eboBytes), nullptr, GL_STREAM_DRAW);
  }
  if (vertexBytes)
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), list.Vertices().data());
  if (indexBytes)
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), list.Indices().data());

  for (const DrawCommand& command : list.Commands()) {
    switch (command.kind) {
      case DrawCommandKind::Triangles:
        if (command.indexCount > 0) Draw(command);
        break;
      case DrawCommandKind::SetClip:
        ApplyClip(command);
        break;
      case DrawCommandKind::BeginTarget: {
        auto it = _targets.find(command.target);
        // An unknown target still opens a level (drawing into the surface around it), so the
        // matching EndTarget stays balanced.
        Surface surface =
            it == _targets.end() ? _surfaces.back() : Surface{it->second.framebuffer, it->second.size, true};
        if (it == _targets.end())
          Log::Error(fmt::format("Renderer(gl): unknown render target {}", command.target));
        _surfaces.push_back(surface);
        BindSurface(surface);
        _counter.TargetSwitch();
        // The clear is skipped for an unknown target, as it would wipe the surrounding surface
        // that is being drawn into instead.
        if (command.clear && it != _targets.end()) {
          glClearColor(command.clearColor.r, command.clearColor.g, command.clearColor.b,
                       command.clearColor.a);
          glClear(GL_COLOR_BUFFER_BIT);
        }
        break;
      }
      case DrawCommandKind::EndTarget:
        // An EndTarget without a matching BeginTarget is ignored, which keeps the screen at the
        // bottom of the stack.
        if (_surfaces.size() > 1) {
          _surfaces.pop_back();
          BindSurface(_surfaces.back());
          _counter.TargetSwitch();
        }
        break;
    }
  }
  if (_surfaces.size() > 1) {  // a list left a target open: draw on into the screen next frame
    _surfaces.resize(1);
    BindSurface(_surfaces.back());
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
}

// Copies a framebuffer into an image whose rows run top first. It writes to out only on success,
// so a failed read leaves the caller's image alone.
bool GlRenderer::ReadPixels(GLuint framebuffer, PixelSize size, bool flipRows, PixelImage& out) {
  // The back buffer size is still zero until the first Render, so a read before then ends here.
  if (size.width <= 0 || size.height <= 0) {
    Log::Error("Renderer(gl): nothing drawn yet to read back");
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  PixelImage image;
  image.width = size.width;
  image.height = size.height;
  image.rgba.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
  glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    Log::Error("Renderer(gl): reading pixels back failed");
    return false;
  }
  if (flipRows) image.FlipRows();
  out = std::move(image);
  return true;
}

bool GlRenderer::ReadBackBuffer(PixelImage& out) {
  // GL returns the bottom row first, so the screen needs its rows flipped. Read it before the
  // window's buffers are swapped, since a swap leaves the back buffer undefined.
  return ReadPixels(0, _backBuffer, true, out);
}

bool GlRenderer::ReadTarget(RenderTargetId target, PixelImage& out) {
  auto it = _targets.find(target);
  if (it == _targets.end()) {
    Log::Error(fmt::format("Renderer(gl): no render target {} to read", target));
    return false;
  }
  // No flip: a render target is drawn with its top row first in memory.
  return ReadPixels(it->second.framebuffer, it->second.size, false, out);
}

}  // namespace

// Needs a GL context already current on this thread. Answers null after logging when there is none
// or when Start fails, so the caller has to check the result.
std::unique_ptr<Renderer> CreateGlRenderer() {
  if (!SDL_GL_GetCurrentContext()) {
    Log::Error("Renderer(gl): no current GL context; use the null renderer");
    return nullptr;
  }
  auto renderer = std::make_unique<GlRenderer>();
  if (!renderer->Start()) {
    Log::Error("Renderer(gl): the GL backend did not start; use the null renderer");
    return nullptr;
  }
  return renderer;
}

}  // namespace Engine
