// Standard Base64 (alphabet A–Z a–z 0–9 + /) with "=" padding, by libsodium.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orvia::capture {

std::string base64_encode(std::span<const std::uint8_t> bytes);

}  // namespace orvia::capture
