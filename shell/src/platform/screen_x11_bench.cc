// Cost of `open_region_select`'s capture and what the page then reads: the root window's
// first monitor read and converted to RGBA, then PNG + Base64 of the whole frame, and an
// 800x600 crop of it. Needs an X11 display (e.g. inside scripts/desktop-session, whose
// screen is 1920x1080); without one these are skipped.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include "capture/capture_replies.h"
#include "capture/crop.h"
#include "platform/main_thread.h"
#include "platform/screen_x11.h"

namespace orvia::platform {
namespace {

// The first monitor, or nothing (with the reason given to `state`) without a display.
std::optional<capture::Monitor> first_monitor(benchmark::State& state, X11Screen& screen) {
  static const bool display = gtk_init_check(nullptr, nullptr);
  if (!display) {
    state.SkipWithError(
        "no X11 display: screen capture is not measured (run inside scripts/desktop-session)");
    return std::nullopt;
  }
  // This thread is the one that owns GDK here.
  set_main_loop_running(true);
  auto monitors = screen.list_monitors();
  if (!monitors || monitors.value().empty()) {
    state.SkipWithError("the display reports no monitor");
    return std::nullopt;
  }
  return monitors.value().front();
}

void BM_CaptureMonitor(benchmark::State& state) {
  X11Screen screen;
  const auto monitor = first_monitor(state, screen);
  if (!monitor) return;
  for (auto _ : state) {
    auto frame = screen.capture_monitor(*monitor);
    benchmark::DoNotOptimize(frame);
  }
  state.SetLabel(std::to_string(monitor->width) + "x" + std::to_string(monitor->height));
}

void BM_CaptureMonitorPngBase64(benchmark::State& state) {
  X11Screen screen;
  const auto monitor = first_monitor(state, screen);
  if (!monitor) return;
  for (auto _ : state) {
    auto frame = screen.capture_monitor(*monitor);
    auto url = capture::png_data_url(capture::encode_frame_png(frame.value()).value());
    benchmark::DoNotOptimize(url);
  }
  state.SetLabel(std::to_string(monitor->width) + "x" + std::to_string(monitor->height));
}

void BM_CaptureMonitorCrop800x600PngBase64(benchmark::State& state) {
  X11Screen screen;
  const auto monitor = first_monitor(state, screen);
  if (!monitor) return;
  for (auto _ : state) {
    auto frame = screen.capture_monitor(*monitor);
    auto url = capture::png_data_url(
        capture::crop_and_encode_png(frame.value(), {560, 240, 800, 600}).value());
    benchmark::DoNotOptimize(url);
  }
}

BENCHMARK(BM_CaptureMonitor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureMonitorPngBase64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureMonitorCrop800x600PngBase64)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvia::platform
