// Cost of `open_region_select`'s capture and what the page then reads: the root window's
// first monitor read and converted to RGBA, then PNG + Base64 of the whole frame, and an
// 800x600 crop of it. Each is measured beside a plain reference: the same area read with one
// XGetImage, turned into RGBA by a plain loop and encoded with libpng's defaults and GLib's
// Base64. The monitor shows the desktop-like frame of the other capture benchmarks.
// Needs an X11 display (make bench runs orvia_bench inside scripts/desktop-session, whose
// screen is 1920x1080); without one these are skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_support.h"
#include "capture/capture_replies.h"
#include "capture/crop.h"
#include "platform/main_thread.h"
#include "platform/screen_x11.h"

// After the shell's headers: Xlib defines macros (Status, Bool) that they would meet.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace orvia::platform {
namespace {

Display* x_display() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// Draws the desktop-like frame onto the root window where the monitor lies; false when the
// screen's pixels are not 24-bit colour in 32 bits (B, G, R, pad), the one layout drawn and
// read plainly here.
bool show_desktop_like_frame(const capture::Monitor& monitor) {
  Display* display = x_display();
  const int screen = DefaultScreen(display);
  const CapturedFrame frame = bench::desktop_like_frame(monitor.width, monitor.height);
  // 24-bit colour in 32-bit pixels: bytes B, G, R, pad; XDestroyImage frees them.
  auto* pixels = static_cast<char*>(std::malloc(frame.rgba.size()));
  for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
    pixels[i] = static_cast<char>(frame.rgba[i + 2]);
    pixels[i + 1] = static_cast<char>(frame.rgba[i + 1]);
    pixels[i + 2] = static_cast<char>(frame.rgba[i]);
    pixels[i + 3] = 0;
  }
  XImage* image =
      XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                   0, pixels, monitor.width, monitor.height, 32, 0);
  XPutImage(display, DefaultRootWindow(display), DefaultGC(display, screen), image, 0, 0,
            monitor.position.left.value_or(0), monitor.position.top.value_or(0), monitor.width,
            monitor.height);
  XDestroyImage(image);
  XImage* read = XGetImage(display, DefaultRootWindow(display), 0, 0, 1, 1, AllPlanes, ZPixmap);
  const bool plain = read && read->bits_per_pixel == 32 && read->byte_order == LSBFirst &&
                     read->red_mask == 0xff0000 && read->green_mask == 0x00ff00 &&
                     read->blue_mask == 0x0000ff;
  if (read) XDestroyImage(read);
  return plain;
}

// The first monitor, or nothing (with the reason given to `state`) without a display.
std::optional<capture::Monitor> first_monitor(benchmark::State& state) {
  static const std::optional<capture::Monitor> monitor = []() -> std::optional<capture::Monitor> {
    if (!gtk_init_check(nullptr, nullptr)) return std::nullopt;
    // This thread is the one that owns GDK here.
    set_main_loop_running(true);
    auto monitors = X11Screen().list_monitors();
    if (!monitors || monitors.value().empty()) return std::nullopt;
    if (!show_desktop_like_frame(monitors.value().front())) return std::nullopt;
    return monitors.value().front();
  }();
  if (!monitor)
    state.SkipWithError(
        "no X11 display with a monitor of 24-bit colour: screen capture is not measured (run "
        "inside scripts/desktop-session)");
  return monitor;
}

// The plain read: one XGetImage of the monitor's area.
XImage* read_plainly(const capture::Monitor& monitor) {
  Display* display = x_display();
  return XGetImage(display, DefaultRootWindow(display), monitor.position.left.value_or(0),
                   monitor.position.top.value_or(0), monitor.width, monitor.height, AllPlanes,
                   ZPixmap);
}

// The plain conversion of the session's pixels (B, G, R, pad) to RGBA.
std::vector<std::uint8_t> plain_rgba(const XImage& image) {
  std::vector<std::uint8_t> rgba(std::size_t{4} * image.width * image.height);
  std::uint8_t* out = rgba.data();
  for (int y = 0; y < image.height; ++y) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(image.data) + y * image.bytes_per_line;
    for (int x = 0; x < image.width; ++x, in += 4, out += 4) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 255;
    }
  }
  return rgba;
}

std::string label_of(const capture::Monitor& monitor) {
  return std::to_string(monitor.width) + "x" + std::to_string(monitor.height);
}

void BM_CaptureMonitor(benchmark::State& state) {
  const auto monitor = first_monitor(state);
  if (!monitor) return;
  X11Screen screen;
  for (auto _ : state) {
    auto frame = screen.capture_monitor(*monitor);
    benchmark::DoNotOptimize(frame);
  }
  state.SetLabel(label_of(*monitor));
}

void BM_ReferenceCaptureMonitor(benchmark::State& state) {
  const auto monitor = first_monitor(state);
  if (!monitor) return;
  for (auto _ : state) {
    XImage* image = read_plainly(*monitor);
    benchmark::DoNotOptimize(plain_rgba(*image));
    XDestroyImage(image);
  }
}

void BM_CaptureMonitorPngBase64(benchmark::State& state) {
  const auto monitor = first_monitor(state);
  if (!monitor) return;
  X11Screen screen;
  for (auto _ : state) {
    auto frame = screen.capture_monitor(*monitor);
    auto url = capture::png_data_url(capture::encode_frame_png(frame.value()).value());
    benchmark::DoNotOptimize(url);
  }
  state.SetLabel(label_of(*monitor));
}

void BM_ReferenceCaptureMonitorPngBase64(benchmark::State& state) {
  const auto monitor = first_monitor(state);
  if (!monitor) return;
  for (auto _ : state) {
    XImage* image = read_plainly(*monitor);
    const auto rgba = plain_rgba(*image);
    benchmark::DoNotOptimize(bench::reference_png_data_url(rgba.data(), monitor->width,
                                                           monitor->height, monitor->width * 4));
    XDestroyImage(image);
  }
}

void BM_CaptureMonitorCrop800x600PngBase64(benchmark::State& state) {
  const auto monitor = first_monitor(state);
  if (!monitor) return;
  X11Screen screen;
  for (auto _ : state) {
    auto frame = screen.capture_monitor(*monitor);
    auto url = capture::png_data_url(
        capture::crop_and_encode_png(frame.value(), {560, 240, 800, 600}).value());
    benchmark::DoNotOptimize(url);
  }
}

void BM_ReferenceCaptureMonitorCrop800x600PngBase64(benchmark::State& state) {
  const auto monitor = first_monitor(state);
  if (!monitor) return;
  for (auto _ : state) {
    XImage* image = read_plainly(*monitor);
    const auto rgba = plain_rgba(*image);
    const std::uint8_t* corner = &rgba[(std::size_t{240} * monitor->width + 560) * 4];
    benchmark::DoNotOptimize(bench::reference_png_data_url(corner, 800, 600, monitor->width * 4));
    XDestroyImage(image);
  }
}

BENCHMARK(BM_CaptureMonitor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceCaptureMonitor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureMonitorPngBase64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceCaptureMonitorPngBase64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureMonitorCrop800x600PngBase64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceCaptureMonitorCrop800x600PngBase64)->Unit(benchmark::kMillisecond);
ORVIA_COMPARE(BM_CaptureMonitor, BM_ReferenceCaptureMonitor);
ORVIA_COMPARE(BM_CaptureMonitorPngBase64, BM_ReferenceCaptureMonitorPngBase64);
ORVIA_COMPARE(BM_CaptureMonitorCrop800x600PngBase64,
              BM_ReferenceCaptureMonitorCrop800x600PngBase64);

}  // namespace
}  // namespace orvia::platform
