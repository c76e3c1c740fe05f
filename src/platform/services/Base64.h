// Base64 (RFC 4648, with padding) for bytes kept inside JSON documents, such as the data of a
// saved game.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine::Base64 {

std::string Encode(std::string_view bytes);
// None for text that is not canonical padded base64.
std::optional<std::string> Decode(std::string_view text);

}  // namespace Engine::Base64
