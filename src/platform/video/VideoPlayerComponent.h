// VideoPlayerComponent: a VideoPlayer living on a screen element (registered as "VideoPlayer"),
// the way screens play a video: the element's frame loop drives the player and the picture is
// uploaded into a renderer texture that a RawImage (the screen) draws.
// Contract:
//  - player() makes the player on first use, on the audio device given by SetAudioDevice (else
//    the installed one, CurrentAudioDevice; none: the video plays silent). Under a manual clock
//    (headless runs, tests) the player waits for its decoder, so every run shows the same
//    pictures at the same frames; under the real clock it never blocks the frame.
//  - Every Update advances the player by the frame's unscaled time (a paused game does not hold
//    a video back) and, when the picture changed and a screen is attached, uploads it (a texture
//    made again only when the size changes) and sets it on the screen.
//  - SetScreen(raw) attaches the picture to a RawImage (none detaches; the screen keeps drawing
//    its own texture reference again). With fitScreen the screen is kept centred in its parent
//    at the largest size of the picture's shape (letterboxed), through window resizes too.
//  - Disabling the element stops the video (playback ends with its screen), as a phone's player
//    does; the next use prepares again. The texture goes with the component.
// Main thread only.
#pragma once

#include <memory>

#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/video/VideoPlayer.h"

namespace Engine {

class AudioDevice;
class RawImage;
class Renderer;

class VideoPlayerComponent : public Component {
 public:
  // Seconds Update may wait for the decoder under a manual clock (a stalled file costs at most
  // this per frame); set before the first use of player().
  double waitTimeoutSeconds = 5.0;
  bool fitScreen = true;

  template <class V>
  void VisitFields(V& v) {
    v("waitTimeoutSeconds", waitTimeoutSeconds);
    v("fitScreen", fitScreen);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  // The device the sound plays on; set before the first use of player().
  void SetAudioDevice(AudioDevice* device) { _device = device; }
  VideoPlayer& player();
  bool hasPlayer() const { return _player != nullptr; }

  void SetScreen(RawImage* screen);
  RawImage* screen() const { return _screen.get(); }

  ~VideoPlayerComponent() override;

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Upload();
  void FitScreen();
  void ReleaseTexture();

  std::unique_ptr<VideoPlayer> _player;
  AudioDevice* _device = nullptr;
  Ref<RawImage> _screen;
  Renderer* _textureOwner = nullptr;
  TextureId _texture = 0;
  int _textureWidth = 0;
  int _textureHeight = 0;
  uint64_t _uploadedSerial = 0;
};

// Registers "VideoPlayer" with the component registry (the program's one list calls it).
void RegisterVideoComponents();

}  // namespace Engine
