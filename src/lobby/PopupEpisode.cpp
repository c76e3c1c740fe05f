/*
 * Plays an episode's video in a popup and hands control to a completion callback when it ends, is
 * skipped or cannot be played. Open shows the popup, InitData prepares the file, and Update polls
 * it: a prepared video goes to OnPrepared, then frames are watched until Hide. _bPreparing and
 * _bPlaying mark the stage and are never both true. Of the two exits, Hide records the episode as
 * watched and CloseToStage does not; both empty _onComplete before calling it.
 */
#include "lobby/PopupEpisode.h"

#include <fmt/format.h>

#include <algorithm>

#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/PopupTexts.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "menus/MemoryDetailView.h"
#include "menus/MoreMemoryVideo.h"
#include "menus/VideoCaption.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayerComponent.h"
#include "player/MyInfo.h"

namespace WenloSoft {

namespace {
// Gives a reference to the live options, so a volume changed while the music is muted is the one
// MuteMusic restores.
OptionProperties& Options() {
  return MyInfo::Instance().option();
}
}  // namespace

// ---------------------------------------------------------------- opening

void PopupEpisode::Open(int32_t episode, std::function<void()> onComplete) {
  // start is copied into both callbacks below. Sharing one slot means that emptying it in one copy
  // empties it in the other, so the completion cannot run twice.
  auto once = std::make_shared<std::function<void()>>(std::move(onComplete));
  auto start = [once] {
    if (auto action = std::exchange(*once, {})) action();
  };
  PopupSingleton* stack = PopupSingleton::InstanceIfAny();
  if (!stack) {
    WLDebug::LogError(
        fmt::format("PopupEpisode: no popup stack in the scene; episode {} goes on to its stage", episode));
    start();
    return;
  }
  stack->Show<PopupEpisode>(
      {}, [episode, start](PopupEpisode* popup) { popup->InitData(episode, start); }, false,
      [episode, start] {
        WLDebug::LogError(
            fmt::format("PopupEpisode: no popup screen; episode {} goes on to its stage", episode));
        start();
      });
}

std::string PopupEpisode::VideoPath(int32_t episode) {
  return MemoryVideo::PathOf(episode, "PopupEpisode");
}

// ---------------------------------------------------------------- creation

void PopupEpisode::WenloAwake() {
  AbstractPopup::WenloAwake();
  Engine::GameObject& root = *gameObject();
  _btnSkip = FindComponent<Engine::Button>(root, "_btnSkip");
  _rawScreen = FindComponent<Engine::RawImage>(root, "_rawScreen");
  _videoPlayer = FindComponent<Engine::VideoPlayerComponent>(root, "_videoPlayer");
  _videoCaption = FindComponent<VideoCaption>(root, "_videoCaption");
  if (!_rawScreen || !_videoPlayer)
    WLDebug::LogError("PopupEpisode: the screen _rawScreen or the player _videoPlayer is missing");
  // The video plays through the game's sound device but has its own volume, set in InitData.
  // Muting the music therefore leaves the video audible.
  if (_videoPlayer) _videoPlayer->SetAudioDevice(&WLSound::Device());
  // The skip button closes the popup; the back key does the same through the popup stack.
  if (_btnSkip) _btnSkip->onClick.AddListener([this] { OnClickSkip(); });
}

void PopupEpisode::SetPopupShowType() {
  _ePopupShowType = E_PopupShowType::FULL_HIDE;
}

// ---------------------------------------------------------------- playing

void PopupEpisode::InitData(int32_t episode, std::function<void()> onComplete) {
  _episode = episode;
  // Stored before the checks below, because CloseToStage runs it when the video cannot be used.
  _onComplete = std::move(onComplete);
  // At 0 the last-frame test in Update would compare against -1 and pass at once, so _bPlaying has
  // to stay false until OnPrepared has read the real count.
  _totalFrame = 0;
  _bPreparing = _bPlaying = false;
  if (_videoCaption) _videoCaption->SetData(episode);
  if (_rawScreen) _rawScreen->gameObject()->SetActive(false);
  const std::string path = VideoPath(episode);
  if (path.empty() || !_videoPlayer) {
    CloseToStage();
    return;
  }
  if (!MemoryVideo::Exists(path, episode, "PopupEpisode")) {
    CloseToStage();
    return;
  }
  Engine::VideoPlayer& player = _videoPlayer->player();
  player.SetAudioVolume(0, Options().bgmVolume);
  // A repeated InitData would otherwise leave two handlers on the player. A handle of 0 means none
  // is registered.
  if (_endHandle) player.onEndReached.Remove(_endHandle);
  _endHandle = player.onEndReached.Add([this] {
    if (_bPlaying) Hide();
  });
  player.Prepare(path);
  _bPreparing = true;
}

void PopupEpisode::Update() {
  if (!_videoPlayer || !_videoPlayer->hasPlayer()) return;
  Engine::VideoPlayer& player = _videoPlayer->player();
  if (_bPreparing) {
    // Tested before isPrepared, so a failed file leaves through CloseToStage and never reaches
    // OnPrepared.
    if (player.hasError()) {
      // The player wrote the file and the reason.
      WLDebug::LogError(
          fmt::format("PopupEpisode: the intro video of episode {} cannot be played", _episode));
      CloseToStage();
      return;
    }
    if (player.isPrepared()) OnPrepared();
    return;
  }
  if (!_bPlaying) return;
  if (_videoCaption) _videoCaption->SetText(player.time());
  // Frames count from 0: with _totalFrame 300 the popup closes once frame 299 is reached.
  if (player.frame() >= _totalFrame - 1) Hide();
}

void PopupEpisode::OnPrepared() {
  _bPreparing = false;
  Engine::VideoPlayer& player = _videoPlayer->player();
  // The count is read only now that the player reports itself prepared.
  _totalFrame = player.frameCount();
  _videoPlayer->SetScreen(_rawScreen);
  player.Play();
  _bPlaying = true;
  // Shown only after the player has its screen and has been started, so the element stays hidden
  // during preparation.
  if (_rawScreen) _rawScreen->gameObject()->SetActive(true);
  // The music keeps playing while the file is prepared and goes silent only once the video starts.
  MuteMusic(true);
  if (_videoCaption) _videoCaption->SetText(player.time());
}

// ---------------------------------------------------------------- closing

void PopupEpisode::OnClickSkip() {
  PopupTexts::PlayEffect("menu_select");
  Hide();
}

void PopupEpisode::Hide() {
  if (!_onComplete) return;  // once: the first close wins
  AccountProperties& record = MyInfo::Instance().account();
  // With 4 on record, episode 2 leaves 4 and episode 5 raises it to 5.
  record.watchEpisodeVideo = std::max(record.watchEpisodeVideo, _episode);
  // Cleared before the player is touched, so neither Update nor the end handler asks for another
  // close.
  _bPreparing = _bPlaying = false;
  if (_videoPlayer && _videoPlayer->hasPlayer()) _videoPlayer->player().Pause();
  MuteMusic(false);
  // The completion may destroy this popup, so the Ref is tested before the base class is called on
  // it.
  Engine::Ref<PopupEpisode> self = this;
  // Emptied before the call, so a Hide made from inside the action returns at its first line.
  if (auto action = std::exchange(_onComplete, {})) action();
  if (self) AbstractPopup::Hide();
}

void PopupEpisode::CloseToStage() {
  _bPreparing = _bPlaying = false;
  MuteMusic(false);
  Engine::Ref<PopupEpisode> self = this;
  if (auto action = std::exchange(_onComplete, {})) action();
  // Calls the base Hide directly: this class's own Hide would return at once, as _onComplete is
  // already empty.
  if (self) AbstractPopup::Hide();
}

void PopupEpisode::MuteMusic(bool mute) {
  // Without a change nothing is written, so the exits can unmute freely even when the video never
  // started and the music was never silenced.
  if (mute == _bMusicMuted) return;
  _bMusicMuted = mute;
  if (WLSound* sound = WLSound::InstanceIfAny()) sound->bgm().Setvolume(mute ? 0.0f : Options().bgmVolume);
}

void PopupEpisode::WenloOnDisable() {
  // Gone without a close (its scene went): the music must not stay silent.
  MuteMusic(false);
  _bPreparing = _bPlaying = false;
  // The handler captures this, so it must leave the player before the popup goes away.
  if (_endHandle && _videoPlayer && _videoPlayer->hasPlayer())
    _videoPlayer->player().onEndReached.Remove(_endHandle);
  _endHandle = 0;
  AbstractPopup::WenloOnDisable();
}

void RegisterPopupEpisodeComponents() {
  static const bool registered = [] {
    RegisterMenuVideoComponents();
    Engine::ComponentRegistry::Instance().Register<PopupEpisode>("PopupEpisode");
    return true;
  }();
  (void)registered;
}

}  // namespace WenloSoft
