// Cost of handing a captured monitor to the page: PNG + Base64 of a whole 1920x1080 frame
// (what `get_capture_frame` does) and of an 800x600 crop of it (`crop_captured_region`), each
// beside the plain way with libpng's defaults and GLib's Base64.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "capture/capture_replies.h"
#include "capture/crop.h"

namespace orvia::capture {
namespace {

const CapturedFrame& full_hd() {
  static const CapturedFrame frame = bench::desktop_like_frame(1920, 1080);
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

void BM_ReferencePngBase64Of1920x1080Frame(benchmark::State& state) {
  const CapturedFrame& frame = full_hd();
  for (auto _ : state)
    benchmark::DoNotOptimize(bench::reference_png_data_url(frame.rgba.data(), frame.width,
                                                           frame.height, frame.width * 4));
}

void BM_ReferenceCropPngBase64Of800x600(benchmark::State& state) {
  const CapturedFrame& frame = full_hd();
  const std::uint8_t* corner = &frame.rgba[(std::size_t{240} * frame.width + 560) * 4];
  for (auto _ : state)
    benchmark::DoNotOptimize(bench::reference_png_data_url(corner, 800, 600, frame.width * 4));
}

BENCHMARK(BM_PngBase64Of1920x1080Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferencePngBase64Of1920x1080Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CropPngBase64Of800x600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceCropPngBase64Of800x600)->Unit(benchmark::kMillisecond);
ORVIA_COMPARE(BM_PngBase64Of1920x1080Frame, BM_ReferencePngBase64Of1920x1080Frame);
ORVIA_COMPARE(BM_CropPngBase64Of800x600, BM_ReferenceCropPngBase64Of800x600);

}  // namespace
}  // namespace orvia::capture
