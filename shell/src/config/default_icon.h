// The default window icon, compiled into the program: 32 by 32 pixels, 8-bit RGBA, 4,096
// bytes, rows from the top. It is the icon of every window and of the tray.
#pragma once

#include <array>
#include <cstdint>

namespace orvia::config {

struct Icon {
  static constexpr int kWidth = 32;
  static constexpr int kHeight = 32;
  const std::array<std::uint8_t, kWidth * kHeight * 4>& rgba;
};

const Icon& default_window_icon();

}  // namespace orvia::config
