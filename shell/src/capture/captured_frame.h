// One captured monitor image: RGBA, 8 bits a channel, rows from top to bottom without padding.
#pragma once

#include <cstdint>
#include <vector>

namespace orvia {

struct CapturedFrame {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

}  // namespace orvia
