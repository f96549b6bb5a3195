// The screen-capture facility as region capture sees it: the monitors with their
// positions, and one whole monitor as an RGBA frame. The real one (platform/) may be
// called from any thread; it carries the toolkit's part out on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/result.h"
#include "capture/captured_frame.h"
#include "capture/monitor_order.h"

namespace orvia::capture {

struct Monitor {
  std::string name;          // for messages only
  MonitorPosition position;  // top-left corner in virtual-screen pixels
  std::uint32_t width = 0;   // in device pixels
  std::uint32_t height = 0;
};

class Screen {
 public:
  virtual ~Screen() = default;
  // Every monitor, in the facility's order; or its error text.
  virtual Result<std::vector<Monitor>> list_monitors() = 0;
  // The whole of `monitor` as a frame of its size; or the facility's error text.
  virtual Result<CapturedFrame> capture_monitor(const Monitor& monitor) = 0;
};

}  // namespace orvia::capture
