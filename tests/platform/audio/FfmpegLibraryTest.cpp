// FFmpeg opened at run time: the built sonames load and resolve the whole table, and a missing
// library or function is one error line naming it, and no table is answered.
#include <gtest/gtest.h>

#include "platform/audio/FfmpegLibrary.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

TEST(FfmpegLibraryTest, BuiltSonamesLoadEveryFunction) {
  FfmpegApi api;
  LogCapture capture;
  ASSERT_TRUE(LoadFfmpeg(BuiltFfmpegSonames(), api));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
#define TUFFLE_EXPECT_RESOLVED(library, function) EXPECT_NE(api.function, nullptr) << #function;
  TUFFLE_FFMPEG_FUNCTIONS(TUFFLE_EXPECT_RESOLVED)
#undef TUFFLE_EXPECT_RESOLVED
  EXPECT_EQ(FfmpegError(api, AVERROR_EOF), "End of file");
  EXPECT_EQ(Ffmpeg(), Ffmpeg());
  EXPECT_NE(Ffmpeg(), nullptr);
}

TEST(FfmpegLibraryTest, AMissingLibraryOrFunctionIsOneLineAndNoTable) {
  const FfmpegSonames built = BuiltFfmpegSonames();
  struct Case {
    const char* name;
    FfmpegSonames names;
    const char* named;  // what the error line must name
  };
  FfmpegSonames noCodec = built;
  noCodec.avcodec = "libavcodec.so.9999";
  // A real library in the place of another: its functions are not there.
  FfmpegSonames wrongLibrary = built;
  wrongLibrary.avformat = built.avutil;
  const Case cases[] = {{"missing library", noCodec, "libavcodec.so.9999"},
                        {"missing function", wrongLibrary, "avio_alloc_context"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FfmpegApi api;
    LogCapture capture;
    EXPECT_FALSE(LoadFfmpeg(c.names, api));
    EXPECT_EQ(api.av_strerror, nullptr);
    const auto errors = capture.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("FFmpeg could not be loaded"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("videos are skipped"), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace Engine
