/*
 * Lists the monitors and reads one monitor's pixels, handing the GDK and Xlib work to the main
 * thread and waiting for its result. Areas are turned into device pixels when listed, so a listed
 * monitor can be passed straight back to be read from the root window. The raw image is then
 * converted to tightly packed RGBA, by a direct byte copy for the common layout and through the
 * colour masks for others.
 */
#include "platform/screen_x11.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <optional>

#include "platform/main_thread.h"
#include "platform/owned.h"

namespace orvia::platform {
namespace {

// Runs `work` on the main thread and gives its result.
template <class T, class Work>
Result<T> on_main_thread(Work&& work) {
  // Filled in by the lambda through a reference to this stack frame, so `run_on_main_thread` may
  // return true only after the work has finished; `*out` would otherwise be empty.
  std::optional<Result<T>> out;
  if (!run_on_main_thread([&] { out.emplace(work()); }))
    return Error{"the event loop is not running"};
  return std::move(*out);
}

Result<std::vector<capture::Monitor>> list_gdk_monitors() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return Error{"no display is open"};
  std::vector<capture::Monitor> monitors;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (!monitor) continue;
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    // GDK gives application pixels; the root window is read in device pixels.
    const int scale = gdk_monitor_get_scale_factor(monitor);
    const char* model = gdk_monitor_get_model(monitor);
    // At scale 2, a 1280x720 monitor at 1280,0 is listed as 2560x1440 at 2560,0. A monitor without
    // a model is named after its GDK index.
    monitors.push_back({model ? model : "monitor " + std::to_string(i),
                        {area.x * scale, area.y * scale},
                        static_cast<std::uint32_t>(area.width * scale),
                        static_cast<std::uint32_t>(area.height * scale)});
  }
  return monitors;
}

// `Owned` takes the deleter as a template argument, which a macro cannot be.
int destroy_image(XImage* image) { return XDestroyImage(image); }  // a macro in Xutil.h

Result<CapturedFrame> read_root_area(const capture::Monitor& monitor) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return Error{"screen capture needs an X11 display"};
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  const int left = monitor.position.left.value_or(0);
  const int top = monitor.position.top.value_or(0);
  const std::string area = std::to_string(monitor.width) + "x" + std::to_string(monitor.height) +
                           " at " + std::to_string(left) + "," + std::to_string(top);
  if (monitor.width == 0 || monitor.height == 0)
    return Error{"monitor " + monitor.name + " has no area"};

  // An area that reaches outside the root window makes XGetImage raise an X error, which GDK would
  // answer by ending the program. Between push and pop the error is only recorded; pop returns its
  // code, or 0.
  gdk_x11_display_error_trap_push(display);
  const Owned<XImage, destroy_image> image(XGetImage(xdisplay, DefaultRootWindow(xdisplay), left,
                                                     top, monitor.width, monitor.height, AllPlanes,
                                                     ZPixmap));
  const int x_error = gdk_x11_display_error_trap_pop(display);
  if (!image) {
    return Error{"reading " + area + " from the root window failed" +
                 (x_error ? " (X error " + std::to_string(x_error) + ")" : std::string())};
  }
  return rgba_from_ximage(*image.get());
}

// Where a colour mask's bits lie: 0xff0000 is 8 bits from bit 16.
struct Channel {
  unsigned shift = 0;
  unsigned bits = 0;
  // Scales the channel to 0..255 with integer division: 16 in a 5-bit channel gives 16 * 255 / 31
  // = 131, and 31 gives 255. A channel without bits reads 0, which also avoids dividing by a `top`
  // of 0.
  std::uint8_t read(unsigned long pixel, unsigned long mask) const {
    if (bits == 0) return 0;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = (1ul << bits) - 1;
    return static_cast<std::uint8_t>(value * 255 / top);
  }
};

// 0x07e0 gives shift 5 and 6 bits. The count of set bits equals the channel's width only while
// they are adjacent.
Channel channel_of(unsigned long mask) {
  if (mask == 0) return {};
  return {static_cast<unsigned>(std::countr_zero(mask)),
          static_cast<unsigned>(std::popcount(mask))};
}

}  // namespace

CapturedFrame rgba_from_ximage(const XImage& image) {
  const auto width = static_cast<std::uint32_t>(image.width);
  const auto height = static_cast<std::uint32_t>(image.height);
  CapturedFrame frame{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  std::uint8_t* out = frame.rgba.data();

  // The usual case (24-bit colour in 32-bit pixels, little-endian): bytes B, G, R, pad.
  if (image.bits_per_pixel == 32 && image.byte_order == LSBFirst && image.red_mask == 0xff0000 &&
      image.green_mask == 0x00ff00 && image.blue_mask == 0x0000ff) {
    for (std::uint32_t y = 0; y < height; ++y) {
      // Rows are found by `bytes_per_line`, since X may pad them; `out` runs on without gaps.
      const auto* in =
          reinterpret_cast<const std::uint8_t*>(image.data) + std::size_t{y} * image.bytes_per_line;
      for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 255;
      }
    }
    return frame;
  }

  // XGetPixel takes care of the byte order and pixel size here, at the price of a call per pixel;
  // the masks then pick the channels apart.
  const Channel red = channel_of(image.red_mask);
  const Channel green = channel_of(image.green_mask);
  const Channel blue = channel_of(image.blue_mask);
  auto& readable = const_cast<XImage&>(image);  // XGetPixel does not change the image
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x, out += 4) {
      const unsigned long pixel = XGetPixel(&readable, static_cast<int>(x), static_cast<int>(y));
      out[0] = red.read(pixel, image.red_mask);
      out[1] = green.read(pixel, image.green_mask);
      out[2] = blue.read(pixel, image.blue_mask);
      out[3] = 255;
    }
  }
  return frame;
}

Result<std::vector<capture::Monitor>> X11Screen::list_monitors() {
  return on_main_thread<std::vector<capture::Monitor>>(list_gdk_monitors);
}

Result<CapturedFrame> X11Screen::capture_monitor(const capture::Monitor& monitor) {
  return on_main_thread<CapturedFrame>([&] { return read_root_area(monitor); });
}

}  // namespace orvia::platform
