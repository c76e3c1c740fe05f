/*
 * Shows a one-button dialog in three ways and keeps the one the game uses. Each way ends by
 * handing onClosed to MainThread::Post instead of calling it, so the callback does not run inside
 * Show() or Press(). The installed dialog sits in a function-local static that is swapped through
 * InstallDialog().
 */
#include "platform/device/NativeDialog.h"

#include <SDL.h>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

namespace Engine {

void SdlNativeDialog::Show(const std::string& title, const std::string& message,
                           const std::string& buttonLabel, std::function<void()> onClosed) {
  SDL_MessageBoxButtonData button{};
  // Return and Escape both press the single button.
  button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  button.buttonid = 0;
  button.text = buttonLabel.c_str();
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  // The parent is the window of the current GL context; with none this is null and the box has no
  // parent.
  data.window = SDL_GL_GetCurrentWindow();
  data.title = title.c_str();
  data.message = message.c_str();
  data.numbuttons = 1;
  data.buttons = &button;
  int pressed = -1;
  // Blocks until the player closes the box, as a phone's own dialog holds the game.
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    Log::Error(fmt::format("Dialog: could not show \"{}\": {}", message, SDL_GetError()));
  }
  MainThread::Post(std::move(onClosed));
}

void LoggingNativeDialog::Show(const std::string& title, const std::string& message,
                               const std::string& buttonLabel, std::function<void()> onClosed) {
  Log::Info(
      fmt::format("Dialog: \"{}\" / \"{}\" [{}] (answered at once: no screen)", title, message, buttonLabel));
  MainThread::Post(std::move(onClosed));
}

void RecordingNativeDialog::Show(const std::string& title, const std::string& message,
                                 const std::string& buttonLabel, std::function<void()> onClosed) {
  // The history entry stays after the button is pressed; only the callback leaves _open.
  _history.push_back({title, message, buttonLabel});
  _open.push_back(std::move(onClosed));
}

bool RecordingNativeDialog::Press() {
  if (_open.empty()) return false;
  // Taken out before the erase, which would destroy it. The front is the oldest, so dialogs close
  // in the order they were shown.
  std::function<void()> onClosed = std::move(_open.front());
  _open.erase(_open.begin());
  MainThread::Post(std::move(onClosed));
  return true;
}

namespace Device {
namespace {
std::unique_ptr<NativeDialog>& Installed() {
  static std::unique_ptr<NativeDialog> dialog = std::make_unique<LoggingNativeDialog>();
  return dialog;
}
}  // namespace

NativeDialog& Dialog() {
  return *Installed();
}

std::unique_ptr<NativeDialog> InstallDialog(std::unique_ptr<NativeDialog> dialog) {
  std::unique_ptr<NativeDialog> previous = std::move(Installed());
  // Null is replaced here because Dialog() dereferences the pointer unchecked. The caller now owns
  // the previous dialog, and references obtained earlier from Dialog() last only as long as that
  // object.
  Installed() = dialog ? std::move(dialog) : std::make_unique<LoggingNativeDialog>();
  return previous;
}
}  // namespace Device

}  // namespace Engine
