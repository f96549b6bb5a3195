// Cost of handing a captured monitor to the page: PNG + Base64 of a whole 1920x1080 frame
// (what `get_capture_frame` does) and of an 800x600 crop of it (`crop_captured_region`).
#include <benchmark/benchmark.h>

#include <random>

#include "capture/capture_replies.h"
#include "capture/crop.h"

namespace orvia::capture {
namespace {

// Something like a desktop: flat areas and gradients with some noise, so that the encoder
// neither wins nor loses everything.
CapturedFrame desktop_like_frame(std::uint32_t width, std::uint32_t height) {
  CapturedFrame frame{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  std::minstd_rand noise(42);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &frame.rgba[(std::size_t{y} * width + x) * 4];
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

const CapturedFrame& full_hd() {
  static const CapturedFrame frame = desktop_like_frame(1920, 1080);
  return frame;
}

void BM_PngBase64Of1920x1080Frame(benchmark::State& state) {
  for (auto _ : state) {
    auto png = encode_frame_png(full_hd());
    auto url = png_data_url(png.value());
    benchmark::DoNotOptimize(url);
    state.SetLabel("data URL of " + std::to_string(url.size()) + " bytes");
  }
}

void BM_CropPngBase64Of800x600(benchmark::State& state) {
  for (auto _ : state) {
    auto png = crop_and_encode_png(full_hd(), {560, 240, 800, 600});
    auto url = png_data_url(png.value());
    benchmark::DoNotOptimize(url);
    state.SetLabel("data URL of " + std::to_string(url.size()) + " bytes");
  }
}

BENCHMARK(BM_PngBase64Of1920x1080Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CropPngBase64Of800x600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvia::capture
