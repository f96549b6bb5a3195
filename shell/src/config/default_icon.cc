#include "config/default_icon.h"

namespace orvia::config {
namespace {

using Pixels = std::array<std::uint8_t, Icon::kWidth * Icon::kHeight * 4>;

// A ring in the product's ink colour on a rounded dark tile, computed by the compiler so
// that the bytes sit in the program's read-only data.
constexpr Pixels draw_icon() {
  Pixels px{};
  constexpr int n = Icon::kWidth;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Distances are kept squared and doubled so that pixel centres need no fractions.
      const int cx = 2 * x + 1 - n, cy = 2 * y + 1 - n;
      const int ring = cx * cx + cy * cy;
      const int corner_x = cx < 0 ? -cx : cx, corner_y = cy < 0 ? -cy : cy;
      // Corners rounded with a radius of 6 pixels.
      const int over_x = corner_x > 20 ? corner_x - 20 : 0;
      const int over_y = corner_y > 20 ? corner_y - 20 : 0;
      const bool in_tile = over_x * over_x + over_y * over_y <= 12 * 12;
      const bool on_ring = ring >= 12 * 12 && ring <= 20 * 20;
      std::uint8_t* p = &px[static_cast<std::size_t>(y * n + x) * 4];
      if (!in_tile) continue;  // transparent corner
      if (on_ring) {
        p[0] = 255;
        p[1] = 157;
        p[2] = 98;
      } else {
        p[0] = 23;
        p[1] = 27;
        p[2] = 34;
      }
      p[3] = 255;
    }
  }
  return px;
}

constexpr Pixels kPixels = draw_icon();
constexpr Icon kIcon{kPixels};

}  // namespace

const Icon& default_window_icon() { return kIcon; }

}  // namespace orvia::config
