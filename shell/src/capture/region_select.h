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

#include <nlohmann/json.hpp>

#include "app/managed_state.h"
#include "app/window_host.h"
#include "bridge/event_hub.h"
#include "capture/screen.h"
#include "capture/screen_rect.h"
#include "commands/app_commands.h"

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

// Nothing on success and in the blocked cases (overlay off, engine not answering: an Info
// record each), or the error text.
std::optional<std::string> open_region_select(CaptureServices& services);

// The stored frame as {"dataUrl", "width", "height"}; nothing when there is none.
std::optional<nlohmann::ordered_json> get_capture_frame(CaptureServices& services);

// Takes the stored frame out (also when this fails), crops it to `rect` and emits
// "screenshot-captured" with {"dataUrl", "name"}; nothing, or the error text.
std::optional<std::string> crop_captured_region(CaptureServices& services, const ScreenRect& rect);

// The commands as the bridge's dispatcher calls them.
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
