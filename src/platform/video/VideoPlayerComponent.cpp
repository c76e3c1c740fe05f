/*
 * Lazily makes a video player, steps it from the element's frame loop and copies its picture into
 * a renderer texture that the attached screen draws. Each frame updates the player first, then
 * uploads, then fits, so the upload and the fit see the picture and size of that same frame. The
 * picture's serial is compared with the last one handled, which keeps unchanged pictures from
 * being copied again. Teardown takes the texture off the screen before the texture is destroyed.
 */
#include "platform/video/VideoPlayerComponent.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiServices.h"

namespace Engine {

VideoPlayerComponent::~VideoPlayerComponent() {
  _player.reset();  // joins the decoder before the texture goes
  ReleaseTexture();
}

VideoPlayer& VideoPlayerComponent::player() {
  if (!_player) {
    VideoPlayerOptions options;
    options.waitForDecoder = App().GetClock().IsManual();
    options.waitTimeoutSeconds = waitTimeoutSeconds;
    _player = std::make_unique<VideoPlayer>(_device ? _device : CurrentAudioDevice(), options);
  }
  return *_player;
}

void VideoPlayerComponent::SetScreen(RawImage* screen) {
  if (RawImage* old = _screen.get(); old && old != screen) old->SetTexture(0);
  _screen = screen;
  _uploadedSerial = 0;  // the new screen gets the current picture at once
  Upload();
  FitScreen();
}

void VideoPlayerComponent::Update() {
  if (!_player) return;
  _player->Update(App().GetTime().unscaledDeltaTime());
  Upload();
  FitScreen();
}

void VideoPlayerComponent::FitScreen() {
  RawImage* screen = _screen.get();
  if (!fitScreen || !screen || !_player || _player->width() <= 0 || _player->height() <= 0) return;
  RectTransform* parent = screen->rectTransform().parent();
  if (!parent) return;
  const Vector2 room = parent->size();
  // Written as a negated comparison so that a NaN size is turned away along with zero and negative
  // ones.
  if (!(room.x > 0) || !(room.y > 0)) return;
  const float aspect = static_cast<float>(_player->width()) / static_cast<float>(_player->height());
  // Fills the width first and falls back to the height when that is too tall. A 1920x1080 video in
  // a 1000x500 parent gives 1000x562.5, which exceeds 500, so the result is about 889x500.
  Vector2 size{room.x, room.x / aspect};
  if (size.y > room.y) size = {room.y * aspect, room.y};
  RectTransform& rect = screen->rectTransform();
  rect.SetAnchorMin({0.5f, 0.5f});
  rect.SetAnchorMax({0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta(size);
}

void VideoPlayerComponent::Upload() {
  RawImage* screen = _screen.get();
  if (!_player || !screen) return;
  const VideoPicture& picture = _player->picture();
  if (picture.serial == _uploadedSerial) return;
  // Noted before the checks below, so a picture they turn away is not tried again every frame;
  // SetScreen resets it to force a new try.
  _uploadedSerial = picture.serial;
  Renderer* renderer = Ui().renderer;
  // Widened before multiplying, so large dimensions cannot overflow int; 4 is the bytes per RGBA8
  // pixel.
  const size_t need = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
  if (!renderer || picture.width <= 0 || picture.height <= 0 || picture.pixels.size() < need) {
    screen->SetTexture(0);
    return;
  }
  // A texture id means something only to the renderer that made it, so a changed renderer forces a
  // new texture just as a changed size does. After a failed creation the owner is null, so the
  // next picture takes this branch again.
  if (renderer != _textureOwner || picture.width != _textureWidth || picture.height != _textureHeight) {
    ReleaseTexture();
    _texture =
        renderer->CreateTexture(picture.width, picture.height, TextureFormat::Rgba8, picture.pixels.data());
    _textureOwner = _texture ? renderer : nullptr;
    _textureWidth = _texture ? picture.width : 0;
    _textureHeight = _texture ? picture.height : 0;
  } else {
    renderer->UpdateTexture(_texture, 0, 0, picture.width, picture.height, picture.pixels.data());
  }
  screen->SetTexture(_texture, _textureWidth, _textureHeight);
}

void VideoPlayerComponent::ReleaseTexture() {
  // The owner is compared with the current renderer before it is used: once the renderer has been
  // replaced, the old pointer may be dangling, and the id is then just forgotten.
  if (_texture && _textureOwner && Ui().renderer == _textureOwner) _textureOwner->DestroyTexture(_texture);
  _texture = 0;
  _textureOwner = nullptr;
  _textureWidth = _textureHeight = 0;
}

void VideoPlayerComponent::OnDisable() {
  if (_player) _player->Stop();
  Upload();  // the stopped player has no picture: the screen lets go of the texture
}

void VideoPlayerComponent::OnDestroy() {
  if (RawImage* screen = _screen.get()) screen->SetTexture(0);
  _player.reset();
  ReleaseTexture();
}

void RegisterVideoComponents() {
  static const bool done = [] {
    ComponentRegistry::Instance().Register<VideoPlayerComponent>("VideoPlayer");
    return true;
  }();
  (void)done;
}

}  // namespace Engine
