// UTF-8 decoding for text from outside (string tables, user names): every malformed sequence
// (bad lead byte, truncated, overlong, surrogate, past U+10FFFF) becomes one U+FFFD per byte
// consumed, never a read past the end. Used by the text layout.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

struct DecodedText {
  std::vector<char32_t> codepoints;
  std::vector<uint32_t> byteOffsets;  // where each code point starts in the source
};

DecodedText DecodeUtf8(std::string_view text);

}  // namespace Engine
