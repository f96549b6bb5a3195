// Test helpers: frames with a known pattern and PNG decoding to compare pixels.
#pragma once

#include <png.h>
#include <sodium.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/captured_frame.h"

namespace orvia::capture {

// Every pixel different from its neighbours: red and green from the position, blue mixed.
inline CapturedFrame pattern_frame(std::uint32_t width, std::uint32_t height) {
  CapturedFrame frame{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &frame.rgba[(std::size_t{y} * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>((x * 7 + y * 13) >> 2);
      p[3] = static_cast<std::uint8_t>(255 - (x + y) % 3);
    }
  }
  return frame;
}

// The w x h region of `frame` at (x, y) as its own frame.
inline CapturedFrame region_of(const CapturedFrame& frame, std::uint32_t x, std::uint32_t y,
                               std::uint32_t w, std::uint32_t h) {
  CapturedFrame out{w, h, {}};
  for (std::uint32_t row = 0; row < h; ++row) {
    const auto* start = &frame.rgba[((std::size_t{y} + row) * frame.width + x) * 4];
    out.rgba.insert(out.rgba.end(), start, start + std::size_t{w} * 4);
  }
  return out;
}

inline std::optional<CapturedFrame> decode_png(const std::vector<std::uint8_t>& png) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  CapturedFrame frame{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, frame.rgba.data(), 0, nullptr)) return std::nullopt;
  return frame;
}

// The PNG inside a "data:image/png;base64," URL.
inline std::optional<std::vector<std::uint8_t>> png_of_data_url(std::string_view url) {
  constexpr std::string_view kPrefix = "data:image/png;base64,";
  if (!url.starts_with(kPrefix)) return std::nullopt;
  url.remove_prefix(kPrefix.size());
  std::vector<std::uint8_t> bytes(url.size());
  std::size_t length = 0;
  if (sodium_base642bin(bytes.data(), bytes.size(), url.data(), url.size(), nullptr, &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  bytes.resize(length);
  return bytes;
}

}  // namespace orvia::capture
