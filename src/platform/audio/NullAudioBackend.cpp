// The null mixer: keeps time without a device. Update moves the mixer on by the given seconds.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace Engine {
namespace {

class NullAudioBackend final : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  bool Open(AudioMixer& mixer) override {
    _mixer = &mixer;
    _mixer->SetOutputRate(kRate);
    return true;
  }
  void Close() override { _mixer = nullptr; }
  bool devicePaced() const override { return false; }
  void Update(double unscaledDeltaSeconds) override {
    if (_mixer && unscaledDeltaSeconds > 0.0) _mixer->Advance(unscaledDeltaSeconds * kRate);
  }

 private:
  static constexpr int kRate = 48000;
  AudioMixer* _mixer = nullptr;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateNullAudioBackend() {
  return std::make_unique<NullAudioBackend>();
}

}  // namespace Engine
