// PNG bytes decoded in memory (the wallpaper viewer's picture file): the same pixels as the file
// that was written, and a clear refusal of bytes that are not a whole PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/render/PixelImage.h"

namespace Engine {
namespace {

TEST(PngBytes, DecodesWhatWasWrittenAndRefusesDamagedBytes) {
  PixelImage picture;
  picture.width = 3;
  picture.height = 2;
  for (int i = 0; i < 6; ++i)
    picture.rgba.insert(picture.rgba.end(), {uint8_t(40 * i), 7, uint8_t(255 - i), 200});
  const std::string path = std::string(TUFFLE_BINARY_DIR) + "/png-bytes-test.png";
  ASSERT_TRUE(WritePng(path, picture));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);

  PixelImage decoded;
  ASSERT_TRUE(DecodePng(bytes, decoded, "picture"));
  EXPECT_EQ(decoded.width, 3);
  EXPECT_EQ(decoded.height, 2);
  EXPECT_EQ(decoded.rgba, picture.rgba);

  LogCapture log;
  const std::string damaged[] = {"", "not a png at all", bytes.substr(0, 8),
                                 bytes.substr(0, bytes.size() / 2)};
  for (const std::string& b : damaged) {
    PixelImage out;
    out.width = 99;
    EXPECT_FALSE(DecodePng(b, out, "damaged")) << b.size();
    EXPECT_EQ(out.width, 99);  // left as it was
  }
  EXPECT_EQ(log.Count(LogLevel::Error), std::size(damaged));
  EXPECT_TRUE(log.Contains("'damaged'"));
}

}  // namespace
}  // namespace Engine
