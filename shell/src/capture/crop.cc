/*
 * Clamps the user's rectangle to a frame and encodes that area, or the whole frame, as PNG. Both
 * encoding functions check that the pixel buffer holds stride * height bytes before the encoder
 * reads through a raw pointer.
 */
#include "capture/crop.h"

#include <algorithm>
#include <string>

#include "capture/png_encoder.h"

namespace orvia::capture {

Result<CropArea> clamp_crop(const ScreenRect& rect, std::uint32_t width, std::uint32_t height) {
  // Signed comparison for the corner, unsigned for the sizes.
  const auto x = static_cast<std::uint32_t>(std::clamp<std::int64_t>(rect.x, 0, width));
  const auto y = static_cast<std::uint32_t>(std::clamp<std::int64_t>(rect.y, 0, height));
  // After clamping x <= width and y <= height, so the subtractions cannot wrap. For {1900, 1000,
  // 100, 100} on 1920x1080 they leave 20x80.
  const std::uint32_t w = std::min(rect.w, width - x);
  const std::uint32_t h = std::min(rect.h, height - y);
  if (w < kLeastCropSide || h < kLeastCropSide)
    return Error{"rect too small: " + std::to_string(w) + "x" + std::to_string(h)};
  return CropArea{x, y, w, h};
}

Result<std::vector<std::uint8_t>> encode_frame_png(const CapturedFrame& frame) {
  const std::size_t stride = static_cast<std::size_t>(frame.width) * 4;
  // An empty frame passes here, as 0 < 0 is false; the encoder refuses it.
  if (frame.rgba.size() < stride * frame.height) return Error{"captured frame is incomplete"};
  return encode_png_rgba(frame.rgba.data(), frame.width, frame.height, stride);
}

Result<std::vector<std::uint8_t>> crop_and_encode_png(const CapturedFrame& frame,
                                                      const ScreenRect& rect) {
  const auto area = clamp_crop(rect, frame.width, frame.height);
  if (!area) return Error{area.error()};
  const std::size_t stride = static_cast<std::size_t>(frame.width) * 4;
  if (frame.rgba.size() < stride * frame.height) return Error{"captured frame is incomplete"};
  // The encoder reads the area's rows in place, so no copy of the region is made.
  const std::uint8_t* start =
      frame.rgba.data() + static_cast<std::size_t>(area.value().y) * stride + area.value().x * 4;
  // The stride stays that of the whole frame, so each step lands on the same column one row down.
  return encode_png_rgba(start, area.value().w, area.value().h, stride);
}

}  // namespace orvia::capture
