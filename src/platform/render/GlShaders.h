// GLSL sources of the GL backend's built-in shaders. Internal to platform/render.
#pragma once

namespace Engine::GlShaders {

// Inputs: aPos (screen pixels), aUv, aColor. uViewport is the target's size in pixels; uFlipY
// is 1 for the back buffer and -1 for render targets (so their rows come out top first).
inline constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
uniform float uFlipY;
out vec2 vUv;
out vec4 vColor;
out vec2 vScreen;
void main() {
  vec2 ndc = aPos / uViewport * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y * uFlipY, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vScreen = aPos;
}
)";

inline constexpr const char* kFragmentHeader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vScreen;
uniform sampler2D _MainTex;
uniform vec2 uViewport;
out vec4 fragColor;
)";

inline constexpr const char* kSpriteBody = R"(
void main() {
  fragColor = texture(_MainTex, vUv) * vColor;
}
)";

// Grey drawing (locked thumbnails): the sprite's luminance, a little darkened, times the
// vertex colour's alpha and grey level.
inline constexpr const char* kGrayscaleBody = R"(
void main() {
  vec4 c = texture(_MainTex, vUv) * vColor;
  float g = dot(c.rgb, vec3(0.299, 0.587, 0.114)) * 0.85;
  fragColor = vec4(g, g, g, c.a);
}
)";

// The splash: _MainTex is the shape whose alpha orders the reveal; _ColorTex is sampled in
// screen space over _ScreenRect (the whole target when unset), y up, times _ColorTex_ST.
inline constexpr const char* kRevealMaskBody = R"(
uniform sampler2D _ColorTex;
uniform vec4 _ColorTex_ST;
uniform vec4 _ScreenRect;
uniform float _Amount;
uniform float _FullAmount;
uniform float _Softness;
void main() {
  vec4 rect = (_ScreenRect.z > 0.0 && _ScreenRect.w > 0.0) ? _ScreenRect : vec4(0.0, 0.0, uViewport);
  vec2 screenUv = vec2((vScreen.x - rect.x) / rect.z, 1.0 - (vScreen.y - rect.y) / rect.w);
  vec2 uv = screenUv * _ColorTex_ST.xy + _ColorTex_ST.zw;
  vec2 inside = step(vec2(0.0), uv) * step(uv, vec2(1.0));
  vec4 color = texture(_ColorTex, vec2(uv.x, 1.0 - uv.y));
  float mask = texture(_MainTex, vUv).a;
  float progress = clamp(_Amount / max(_FullAmount, 0.0001), 0.0, 1.0);
  float soft = max(_Softness, 0.001);
  float threshold = mix(1.0 + soft, soft, progress);
  float cover = smoothstep(threshold - soft, threshold + soft, mask) * inside.x * inside.y;
  fragColor = vec4(color.rgb, color.a * cover) * vColor;
}
)";

}  // namespace Engine::GlShaders
