/*
 * Turns UTF-8 bytes into code points with a parallel list of their byte offsets, going through the
 * text once and always advancing at least one byte.
 */
#include "platform/render/Utf8.h"

namespace Engine {

DecodedText DecodeUtf8(std::string_view text) {
  DecodedText out;
  out.codepoints.reserve(text.size());
  out.byteOffsets.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char lead = s[i];
    char32_t cp = 0xFFFD;
    size_t length = 1;
    size_t need = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
      cp = lead & 0x1F;
      minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      cp = lead & 0x0F;
      minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      cp = lead & 0x07;
      minimum = 0x10000;
    }
    if (need > 0) {
      // A failed sequence keeps length at 1, so the bytes after its lead are examined again as
      // leads of their own.
      bool ok = i + need < n;  // the continuation bytes i+1 .. i+need exist
      for (size_t k = 1; ok && k <= need; ++k) {
        if ((s[i + k] & 0xC0) != 0x80)
          ok = false;
        else
          cp = (cp << 6) | (s[i + k] & 0x3F);
      }
      // The minimum catches overlong forms: E0 80 80 decodes to 0, below 0x800, and is refused
      // although its bytes have the right pattern.
      if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
      if (ok)
        length = need + 1;
      else
        cp = 0xFFFD;
    } else if (lead >= 0x80) {
      cp = 0xFFFD;
    }
    out.codepoints.push_back(cp);
    out.byteOffsets.push_back(static_cast<uint32_t>(i));
    i += length;
  }
  return out;
}

}  // namespace Engine
