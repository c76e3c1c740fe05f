// PopupEpisode: the episode's intro video before its first stage, with timed subtitles, shown
// by the lobby through the scene's popup stack (PopupEpisode::Open) with the stage's start as
// the completion.
// - InitData(episode, onComplete): the video's sound at the music volume option, the caption
//   given the episode, the screen hidden; the file "<intro_movie>.mp4" of the packaged-data
//   folder's "Memory" folder is prepared and tested once per frame. Once prepared: _totalFrame,
//   the picture on the screen, play, the screen shown, the music player's volume to 0.
// - While it plays, every frame: the caption gets the video's time; the picture of frame
//   _totalFrame - 1 (or the end of the file, whichever comes first) closes the popup.
// - The skip button "_btnSkip" ("menu_select") and the back key (offered by the scene's manager
//   through the stack) close it.
// - Hide, once (only while the completion is set): the record's watchEpisodeVideo becomes the
//   episode (never lowered: a watched later episode stays watched; the record is written at its
//   next save), the music volume back to the option, the completion called and cleared, the
//   popup closed.
// - A video that never becomes prepared keeps the popup with the screen hidden; skip and the back
//   key still close it and start the stage. A video the episode row does not name, a name that
//   is not a plain file name, a missing file or one that cannot be decoded: an error line naming
//   it, and the popup closes straight to the stage without marking the episode watched (the
//   player never saw it; the memories stay locked rather than open a film that is not there).
// - Going away without Hide (its scene goes) gives the music its volume back and calls nothing.
// Elements: _btnSkip (Button), _rawScreen (RawImage), _videoPlayer (VideoPlayer component),
// _videoCaption (VideoCaption). Loaded for each entry and destroyed after use. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "frame/popups/AbstractPopup.h"

namespace Engine {
class Button;
class RawImage;
class VideoPlayerComponent;
}  // namespace Engine

namespace WenloSoft {

class VideoCaption;

class PopupEpisode : public AbstractPopup {
 public:
  Engine::Button* _btnSkip = nullptr;
  Engine::RawImage* _rawScreen = nullptr;
  Engine::VideoPlayerComponent* _videoPlayer = nullptr;
  VideoCaption* _videoCaption = nullptr;
  int64_t _totalFrame = 0;
  int32_t _episode = 0;
  std::function<void()> _onComplete;

  // Shows the popup through the current scene's popup stack and starts the episode's video;
  // onComplete runs once when it closes. Without a stack or a popup screen the stage starts at
  // once (logged): the player is never left in the lobby with nothing happening.
  static void Open(int32_t episode, std::function<void()> onComplete);

  // The video file of an episode: "<packaged data>/Memory/<intro_movie>.mp4", or "" (logged) when
  // the row is missing, names no video ("-999") or names more than a plain file name.
  static std::string VideoPath(int32_t episode);

  void WenloAwake() override;
  void SetPopupShowType() override;
  void InitData(int32_t episode, std::function<void()> onComplete);
  void Hide() override;
  void OnClickSkip();

  bool isPreparing() const { return _bPreparing; }
  bool isPlaying() const { return _bPlaying; }

 protected:
  void Update() override;
  void WenloOnDisable() override;

 private:
  void OnPrepared();
  // The video cannot be had: straight on to the stage, the episode not marked watched.
  void CloseToStage();
  void MuteMusic(bool mute);
  bool _bPreparing = false;
  bool _bPlaying = false;
  bool _bMusicMuted = false;
  int _endHandle = 0;
};

// Registers PopupEpisode with what its screen holds (the video player, the caption).
void RegisterPopupEpisodeComponents();

}  // namespace WenloSoft
