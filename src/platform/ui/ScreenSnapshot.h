// ScreenSnapshot: a still picture of the whole screen, drawn over its element like a RawImage:
// the snapshot background behind a full-screen viewer. Capture() takes what the screen shows
// now (through the UI services' screen capture: the UI drawn once more and read back) into a
// texture the snapshot owns; Release() lets it go. Where no picture can be read (headless with
// the null renderer) a capture still counts as held, and draws nothing. Nothing is drawn while
// no capture is held. The texture is released when the component goes away.
#pragma once

#include "platform/ui/RawImage.h"

namespace Engine {

class ScreenSnapshot : public RawImage {
 public:
  // Answers whether a picture was read (the capture is held either way).
  bool Capture();
  void Release();
  bool hasCapture() const { return _holding; }
  // The captured picture's texture, 0 when none was read.
  TextureId capturedTexture() const { return _captured; }

  void Draw(UiDrawContext& ctx) override;

 protected:
  void OnDestroy() override { Release(); }

 private:
  TextureId _captured = 0;
  bool _holding = false;
};

}  // namespace Engine
