// The screen facility of this port: monitors as GDK reports them, and a monitor's area
// read from the X11 root window. Every call may come from any thread: the work is carried
// out on the main thread, which owns the display connection.
#pragma once

#include "capture/screen.h"

using XImage = struct _XImage;

namespace orvia::platform {

class X11Screen final : public capture::Screen {
 public:
  Result<std::vector<capture::Monitor>> list_monitors() override;
  Result<CapturedFrame> capture_monitor(const capture::Monitor& monitor) override;
};

// The pixels of a ZPixmap image as RGBA, fully opaque (the root window has no alpha).
CapturedFrame rgba_from_ximage(const XImage& image);

}  // namespace orvia::platform
