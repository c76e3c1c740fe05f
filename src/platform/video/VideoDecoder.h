// VideoDecoder: the worker thread behind VideoPlayer. It opens and probes the file, then
// decodes pictures (converted to RGBA8) into a bounded queue and the sound into the player's
// AudioStream, and on request seeks and decodes forward to the asked time. The queue bound
// (a few frames) is what holds the worker back; the sound never blocks it, so the main
// thread's wait for a picture can never deadlock against a full sound buffer.
// Every queued frame carries the serial of the seek it belongs to; frames of an older serial
// are dropped. All members are thread-safe. Used only by VideoPlayer.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioStream.h"

namespace Engine {

struct VideoInfo {
  int width = 0;
  int height = 0;
  double frameRate = 0.0;
  double length = 0.0;  // seconds
  int64_t frameCount = 0;
  bool hasAudio = false;
};

struct DecodedFrame {
  double pts = 0.0;  // seconds from the start of the video
  int64_t index = 0;
  int width = 0;
  int height = 0;
  uint64_t serial = 0;
  std::vector<uint8_t> rgba;
};

class VideoDecoder {
 public:
  enum class OpenState { Opening, Open, Failed };

  struct Status {
    OpenState open = OpenState::Opening;
    bool hasFrame = false;  // a frame of the asked serial is queued
    double frontPts = 0.0;
    double backPts = 0.0;
    bool ended = false;  // the worker reached the end of the file for the asked serial
  };

  // Starts the worker. audio may be null: the sound is then skipped. threads 0 lets FFmpeg
  // choose the codec's thread count.
  VideoDecoder(std::string path, std::shared_ptr<AudioStream> audio, int threads);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  std::string error() const;
  VideoInfo info() const;
  Status GetStatus(uint64_t serial) const;
  // Waits (bounded) until pred holds for the status of serial; answers whether it did.
  bool WaitUntil(uint64_t serial, const std::function<bool(const Status&)>& pred,
                 std::chrono::milliseconds timeout) const;

  // Drops every queued frame and makes the worker seek to seconds; later frames carry serial.
  void Seek(double seconds, uint64_t serial);
  // Moves the front frame of serial into out (out's old pixels go back to the buffer pool).
  // Frames of other serials in front are dropped. Answers false when none is queued.
  bool PopFront(uint64_t serial, DecodedFrame& out);

 private:
  struct Impl;
  void Run();
  std::string Open();
  void DoSeek(double seconds, uint64_t serial);
  void DecodeStep();
  void ReceiveVideo();
  void ReceiveAudio();
  void PushFrame(double pts);
  void PushHeldFrame();
  void MarkEnd();
  Status StatusLocked(uint64_t serial) const;

  static constexpr size_t kQueueCapacity = 6;

  std::unique_ptr<Impl> _impl;  // FFmpeg objects, touched by the worker only
  const std::string _path;
  const std::shared_ptr<AudioStream> _audio;
  const int _threads;

  mutable std::mutex _mutex;
  mutable std::condition_variable _changed;
  OpenState _open = OpenState::Opening;
  std::string _error;
  VideoInfo _info;
  std::deque<DecodedFrame> _queue;
  std::vector<std::vector<uint8_t>> _pool;
  uint64_t _eofSerial = UINT64_MAX;
  bool _seekPending = false;
  double _seekSeconds = 0.0;
  uint64_t _seekSerial = 0;
  bool _quit = false;
  std::atomic<bool> _abort{false};  // read by FFmpeg's interrupt callback
  std::thread _worker;
};

}  // namespace Engine
