/*
 * Reads the screen into a texture this component owns and shows it through the RawImage code
 * handle. Holding and having a picture are separate: Capture marks the snapshot as held before
 * anything can fail, while Draw depends on the texture alone.
 */
#include "platform/ui/ScreenSnapshot.h"

#include "platform/core/Log.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiServices.h"

namespace Engine {

bool ScreenSnapshot::Capture() {
  // With the old texture gone Draw submits nothing, so an earlier picture cannot appear in the new
  // one.
  Release();
  _holding = true;
  UiServices& ui = Ui();
  if (!ui.captureScreen || !ui.renderer) return false;
  PixelImage image;
  if (!ui.captureScreen(image) || !image.IsValid()) {
    Log::Warning("ScreenSnapshot: the screen could not be read; the background stays empty");
    return false;
  }
  _captured = ui.renderer->CreateTexture(image.width, image.height, TextureFormat::Rgba8, image.rgba.data());
  if (_captured) SetTexture(_captured, image.width, image.height);
  return _captured != 0;
}

void ScreenSnapshot::Release() {
  _holding = false;
  if (!_captured) return;
  // The base class must drop the handle before the texture behind it is destroyed.
  SetTexture(0);
  if (Renderer* renderer = Ui().renderer) renderer->DestroyTexture(_captured);
  _captured = 0;
}

void ScreenSnapshot::Draw(UiDrawContext& ctx) {
  if (!_captured) return;
  RawImage::Draw(ctx);
}

}  // namespace Engine
