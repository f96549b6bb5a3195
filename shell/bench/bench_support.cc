/*
 * Holds the list of pairs that the summary reads after the runs, and makes the picture and the
 * plain PNG encoding used for comparison. Pairs arrive while static constants are initialised,
 * before main. The picture depends only on its size, so every run encodes the same pixels.
 */
#include "bench_support.h"

#include <glib.h>
#include <png.h>

#include <cstring>
#include <random>

namespace orvia::bench {

namespace {

// Built on first use, since registrations from other source files may run before this file's own
// globals would be ready.
std::vector<Comparison>& registry() {
  static std::vector<Comparison> pairs;
  return pairs;
}

}  // namespace

bool compare_with_reference(std::string measured, std::string reference) {
  registry().push_back({std::move(measured), std::move(reference)});
  return true;
}

const std::vector<Comparison>& comparisons() { return registry(); }

CapturedFrame desktop_like_frame(std::uint32_t width, std::uint32_t height) {
  CapturedFrame frame{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  std::minstd_rand noise(42);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &frame.rgba[(std::size_t{y} * width + x) * 4];
      // At 1920 x 1080 this covers x 481 to 1439 and y from 217 down.
      const bool window = x > width / 4 && x < width * 3 / 4 && y > height / 5;
      const auto grain = static_cast<std::uint8_t>(noise() % 8);
      p[0] = window ? 245 : static_cast<std::uint8_t>(x * 255 / width + grain);
      p[1] = window ? 245 : static_cast<std::uint8_t>(y * 255 / height);
      p[2] = window ? static_cast<std::uint8_t>(240 + grain) : 180;
      p[3] = 255;
    }
  }
  return frame;
}

std::string reference_png_data_url(const std::uint8_t* rgba, std::uint32_t width,
                                   std::uint32_t height, std::size_t row_stride) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  // The macro gives an upper bound for the compressed size, so one write is enough; size then
  // becomes the bytes really used.
  std::vector<std::uint8_t> png(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t size = png.size();
  const bool ok = png_image_write_to_memory(&image, png.data(), &size, 0, rgba,
                                            static_cast<png_int_32>(row_stride), nullptr) != 0;
  png_image_free(&image);
  if (!ok) return {};
  gchar* base64 = g_base64_encode(png.data(), size);
  std::string url = std::string("data:image/png;base64,") + base64;
  g_free(base64);
  return url;
}

}  // namespace orvia::bench
