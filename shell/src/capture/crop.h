// Encoding a captured frame, or the user's rectangle of it, as PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "core/result.h"
#include "capture/captured_frame.h"
#include "capture/screen_rect.h"

namespace orvia::capture {

// Neither side of a crop may be shorter than this.
inline constexpr std::uint32_t kLeastCropSide = 8;

// Where the crop lies in the frame after clamping.
struct CropArea {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t w = 0;
  std::uint32_t h = 0;

  bool operator==(const CropArea&) const = default;
};

// Clamps `rect` to a frame of `width` x `height`: the corner is moved into the frame (a
// rectangle left of or above it is shifted, keeping its size), and the size is cut at the
// right and bottom edges. Fails with "rect too small: {w}x{h}" when a side ends up under
// 8 pixels.
Result<CropArea> clamp_crop(const ScreenRect& rect, std::uint32_t width, std::uint32_t height);

// The whole frame as PNG bytes, or the encoder's error.
Result<std::vector<std::uint8_t>> encode_frame_png(const CapturedFrame& frame);

// The clamped area of `frame` as PNG bytes, or the clamping or encoding error.
Result<std::vector<std::uint8_t>> crop_and_encode_png(const CapturedFrame& frame,
                                                      const ScreenRect& rect);

}  // namespace orvia::capture
