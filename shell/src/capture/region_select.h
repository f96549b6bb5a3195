// The three capture commands: `open_region_select` captures the leftmost monitor into the
// capture session and shows window `region`; its page reads the frame with
// `get_capture_frame` and sends the user's rectangle with `crop_captured_region`, which
// crops the frame, emits "screenshot-captured" and hides `region`.
//
// `open_region_select` is safe from any thread (the hotkey task runs it off the main
// thread; the screen and the window host carry the toolkit's part out on the main thread).
// The other two run on the main thread, where events are emitted.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/command_table.h"
#include "bridge/event_hub.h"
#include "capture/screen.h"
#include "capture/screen_rect.h"
#include "core/managed_state.h"
#include "core/window_host.h"

namespace orvia::capture {

inline constexpr std::string_view kRegionWindow = "region";
// Capture is offered only while the engine answers on its port within this time.
inline constexpr std::chrono::milliseconds kEngineProbeTimeout{200};

struct CaptureServices {
  ManagedState& state;  // OverlayFlag and CaptureSession
  WindowHost& windows;
  Screen& screen;
  // True when the engine port accepts a connection within kEngineProbeTimeout.
  std::function<bool()> engine_answers;
  // Every window's listeners of an event.
  bridge::EventHub& events;
};

inline constexpr std::string_view kCaptureUnavailable = "capture is not available in this build";

// Success also in the blocked cases (overlay off, engine not answering: an Info record each).
Status open_region_select(CaptureServices& services);

// The stored frame as {"dataUrl", "width", "height"}; nothing when there is none.
std::optional<bridge::Json> get_capture_frame(CaptureServices& services);

// Takes the stored frame out (also when this fails), crops it to `rect` and emits
// "screenshot-captured" with {"dataUrl", "name"}.
Status crop_captured_region(CaptureServices& services, const ScreenRect& rect);

// The three commands as the command table's rows run them.
class CaptureCommands {
 public:
  virtual ~CaptureCommands() = default;
  virtual bridge::Answer open_region_select() = 0;
  virtual bridge::Answer get_capture_frame() = 0;
  virtual bridge::Answer crop_captured_region(const ScreenRect& rect) = 0;
};

// The capture rows of the command table. Without `capture` (a build that cannot capture
// the screen) each answers kCaptureUnavailable; the rectangle is still read first.
Status add_capture_commands(bridge::CommandTable& table, CaptureCommands* capture);

class RegionCaptureCommands final : public CaptureCommands {
 public:
  explicit RegionCaptureCommands(CaptureServices services) : services_(std::move(services)) {}

  bridge::Answer open_region_select() override;
  bridge::Answer get_capture_frame() override;
  bridge::Answer crop_captured_region(const ScreenRect& rect) override;

  CaptureServices& services() { return services_; }

 private:
  CaptureServices services_;
};

}  // namespace orvia::capture
