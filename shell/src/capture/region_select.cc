/*
 * Runs region capture as three calls that share the CaptureSession in the managed state: opening
 * stores a monitor's frame, reading answers with it, cropping consumes it. Free functions do the
 * work, RegionCaptureCommands turns their results into bridge answers, and the table rows parse
 * arguments before calling it. A crop needs an earlier open, and after a crop another open is
 * needed.
 */
#include "capture/region_select.h"

#include <algorithm>

#include "core/overlay_flag.h"
#include "capture/capture_replies.h"
#include "capture/capture_session.h"
#include "log/log.h"

namespace orvia::capture {
namespace {

// Success carries no data, so it is answered as JSON null.
bridge::Answer null_or_error(const Status& status) {
  if (!status) return Error{status.error()};
  return bridge::Json();
}

bridge::Answer capture_unavailable() { return Error{std::string(kCaptureUnavailable)}; }

}  // namespace

Status open_region_select(CaptureServices& services) {
  const auto overlay = services.state.get<OverlayFlag>();
  // A missing record counts as overlay off. Tested before the engine, so no probe is spent while
  // the overlay is off.
  if (!overlay || !overlay->enabled.load()) {
    log::info("open_region_select blocked: overlay feature disabled");
    return {};
  }
  // An empty std::function counts as not ready; calling it would throw.
  if (!services.engine_answers || !services.engine_answers()) {
    log::info("open_region_select blocked: sidecar not ready");
    return {};
  }

  auto monitors = services.screen.list_monitors();
  if (!monitors) return Error{"list monitors: " + monitors.error()};
  // min_element keeps the first of equal positions. On an empty list it gives end(), which is
  // tested before the dereference.
  const auto leftmost =
      std::ranges::min_element(monitors.value(), monitor_position_less, &Monitor::position);
  if (leftmost == monitors.value().end()) return Error{"no monitors available"};
  auto frame = services.screen.capture_monitor(*leftmost);
  if (!frame) return Error{"capture monitor: " + frame.error()};

  // A poisoned session drops the new frame and keeps the old one.
  if (const auto session = services.state.get<CaptureSession>())
    session->store(std::move(frame.value()));

  // Storing comes before showing, so a page that reads once it is shown finds the new frame.
  // Without the window the call still succeeds.
  if (!services.windows.window_exists(kRegionWindow)) {
    log::warn("region overlay window not found");
    return {};
  }
  services.windows.show(kRegionWindow);
  services.windows.focus(kRegionWindow);
  return {};
}

std::optional<bridge::Json> get_capture_frame(CaptureServices& services) {
  const auto session = services.state.get<CaptureSession>();
  if (!session) return std::nullopt;
  return write_capture_frame_reply(*session);
}

Status crop_captured_region(CaptureServices& services, const ScreenRect& rect) {
  const auto session = services.state.get<CaptureSession>();
  if (!session) return Error{"no capture session"};
  auto payload = take_and_crop(*session, rect);
  // A rectangle that is too small has already cost the frame here, so another try needs a new
  // capture. Returning before the emit and the hide leaves the window as it was.
  if (!payload) return Error{payload.error()};
  services.events.emit(kScreenshotEvent, payload.value());
  if (services.windows.window_exists(kRegionWindow)) services.windows.hide(kRegionWindow);
  return {};
}

bridge::Answer RegionCaptureCommands::open_region_select() {
  return null_or_error(capture::open_region_select(services_));
}

bridge::Answer RegionCaptureCommands::get_capture_frame() {
  auto reply = capture::get_capture_frame(services_);
  // A missing session, an empty or poisoned one and a failed encoding reach the page as null, not
  // as an error.
  return reply ? std::move(*reply) : bridge::Json();
}

bridge::Answer RegionCaptureCommands::crop_captured_region(const ScreenRect& rect) {
  return null_or_error(capture::crop_captured_region(services_, rect));
}

Status add_capture_commands(bridge::CommandTable& table, CaptureCommands* capture) {
  std::pair<const char*, bridge::CommandHandler> rows[] = {
      {"open_region_select",
       [capture](const bridge::CommandCall&) -> bridge::Answer {
         return capture ? capture->open_region_select() : capture_unavailable();
       }},
      {"get_capture_frame",
       [capture](const bridge::CommandCall&) -> bridge::Answer {
         return capture ? capture->get_capture_frame() : capture_unavailable();
       }},
      {"crop_captured_region",
       [capture](const bridge::CommandCall& c) -> bridge::Answer {
         auto value = bridge::value_arg(c.args, c.command, "rect");
         if (!value) return Error{value.error()};
         auto rect = deserialize_screen_rect_arg(value.value());
         if (!rect) return Error{bridge::argument_error(c.command, "rect", rect.error())};
         return capture ? capture->crop_captured_region(rect.value()) : capture_unavailable();
       }},
  };
  // Stops at the first refused row; rows added before it are not removed here.
  for (auto& [name, handler] : rows)
    if (Status added = table.add(name, std::move(handler)); !added) return added;
  return {};
}

}  // namespace orvia::capture
