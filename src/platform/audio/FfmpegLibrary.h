// FfmpegLibrary: FFmpeg's libraries opened when first needed instead of linked into the game,
// so a start that plays no video and no WAV/MP3 sound never pays for loading them (about 75
// shared libraries with their codecs). The functions the game calls live in one table; the
// libraries are found by the sonames of the headers the game was built against, and opened at
// most once per process, from any thread. FFmpeg's own diagnostics are silenced on load: the
// clip and video loaders write one line of their own naming the file and the reason.
// Used by AudioClip (WAV/MP3) and VideoDecoder.
#pragma once

#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace Engine {

// Every FFmpeg function the game calls, each with the library that exports it.
#define TUFFLE_FFMPEG_FUNCTIONS(X)          \
  X(avutil, av_strerror)                    \
  X(avutil, av_malloc)                      \
  X(avutil, av_free)                        \
  X(avutil, av_freep)                       \
  X(avutil, av_log_set_level)               \
  X(avutil, av_channel_layout_default)      \
  X(avutil, av_frame_alloc)                 \
  X(avutil, av_frame_free)                  \
  X(avutil, av_frame_unref)                 \
  X(avutil, av_frame_move_ref)              \
  X(swresample, swr_alloc_set_opts2)        \
  X(swresample, swr_init)                   \
  X(swresample, swr_free)                   \
  X(swresample, swr_get_out_samples)        \
  X(swresample, swr_convert)                \
  X(swscale, sws_getCachedContext)          \
  X(swscale, sws_scale)                     \
  X(swscale, sws_freeContext)               \
  X(avcodec, avcodec_alloc_context3)        \
  X(avcodec, avcodec_free_context)          \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_open2)                 \
  X(avcodec, avcodec_send_packet)           \
  X(avcodec, avcodec_receive_frame)         \
  X(avcodec, avcodec_flush_buffers)         \
  X(avcodec, av_packet_alloc)               \
  X(avcodec, av_packet_free)                \
  X(avcodec, av_packet_unref)               \
  X(avformat, avio_alloc_context)           \
  X(avformat, avio_context_free)            \
  X(avformat, avformat_alloc_context)       \
  X(avformat, avformat_open_input)          \
  X(avformat, avformat_close_input)         \
  X(avformat, avformat_find_stream_info)    \
  X(avformat, av_find_best_stream)          \
  X(avformat, av_read_frame)                \
  X(avformat, av_seek_frame)                \
  X(avformat, av_guess_frame_rate)

struct FfmpegApi {
#define TUFFLE_FFMPEG_POINTER(library, function) decltype(&::function) function = nullptr;
  TUFFLE_FFMPEG_FUNCTIONS(TUFFLE_FFMPEG_POINTER)
#undef TUFFLE_FFMPEG_POINTER
};

// The file names of FFmpeg's libraries, in load order (each after the ones it needs).
struct FfmpegSonames {
  std::string avutil;
  std::string swresample;
  std::string swscale;
  std::string avcodec;
  std::string avformat;
};

// The sonames of the FFmpeg the game was built against ("libavcodec.so.59", ...).
FfmpegSonames BuiltFfmpegSonames();

// Opens the named libraries and resolves the table. On failure writes one error line naming
// the library or function that is missing and what is skipped because of it, and answers
// false; api is then left empty. Libraries once opened stay open for the rest of the process.
bool LoadFfmpeg(const FfmpegSonames& names, FfmpegApi& api);

// The process's FFmpeg, loaded on the first call (from BuiltFfmpegSonames()). Answers null
// when it cannot be loaded; that is logged once, and every later call answers null at once.
const FfmpegApi* Ffmpeg();

// The text of an FFmpeg error code.
std::string FfmpegError(const FfmpegApi& av, int code);

}  // namespace Engine
