// NativeDialog: the platform's one-button dialog (a title, a message and one button). Show()
// returns at once; onClosed runs on the main thread after the player pressed the button.
//
// Backends: SdlNativeDialog (an SDL message box, shown from the main thread; where no box can
// be shown the failure is logged and onClosed still runs, so the game never waits forever),
// LoggingNativeDialog (headless runs: the dialog is written to the log and its button counts as
// pressed at once) and RecordingNativeDialog (tests: keeps what was asked and presses the button
// on request).
//
// The game reaches the one installed dialog through Device::Dialog(); until the host installs
// one it is a LoggingNativeDialog.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class NativeDialog {
 public:
  virtual ~NativeDialog() = default;
  virtual void Show(const std::string& title, const std::string& message, const std::string& buttonLabel,
                    std::function<void()> onClosed) = 0;
};

class SdlNativeDialog final : public NativeDialog {
 public:
  void Show(const std::string& title, const std::string& message, const std::string& buttonLabel,
            std::function<void()> onClosed) override;
};

class LoggingNativeDialog final : public NativeDialog {
 public:
  void Show(const std::string& title, const std::string& message, const std::string& buttonLabel,
            std::function<void()> onClosed) override;
};

class RecordingNativeDialog final : public NativeDialog {
 public:
  struct Shown {
    std::string title;
    std::string message;
    std::string buttonLabel;
  };

  void Show(const std::string& title, const std::string& message, const std::string& buttonLabel,
            std::function<void()> onClosed) override;
  const std::vector<Shown>& History() const { return _history; }
  // Presses the button of the oldest open dialog: its onClosed is posted to the main thread.
  // Answers false when no dialog is open.
  bool Press();
  size_t OpenCount() const { return _open.size(); }

 private:
  std::vector<Shown> _history;
  std::vector<std::function<void()>> _open;
};

namespace Device {
// The installed dialog (main thread only).
NativeDialog& Dialog();
// Installs a dialog and answers the previous one; none puts a LoggingNativeDialog in place.
std::unique_ptr<NativeDialog> InstallDialog(std::unique_ptr<NativeDialog> dialog);
}  // namespace Device

}  // namespace Engine
