// Standard Base64 (alphabet A–Z a–z 0–9 + /) with "=" padding, by libsodium: a captured
// frame's data address, the updater's key and signature settings.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvia {

std::string base64_encode(std::span<const std::uint8_t> bytes);
std::string base64_encode(std::string_view text);

}  // namespace orvia
