#include "capture/region_select.h"

#include <algorithm>

#include "app/overlay_flag.h"
#include "capture/capture_replies.h"
#include "capture/capture_session.h"
#include "log/log.h"

namespace orvia::capture {
namespace {

bridge::Answer null_or_error(const std::optional<std::string>& failure) {
  if (failure) return Error{*failure};
  return nlohmann::json();
}

}  // namespace

std::optional<std::string> open_region_select(CaptureServices& services) {
  const auto overlay = services.state.get<OverlayFlag>();
  if (!overlay || !overlay->enabled.load()) {
    log::info("open_region_select blocked: overlay feature disabled");
    return std::nullopt;
  }
  if (!services.engine_answers || !services.engine_answers()) {
    log::info("open_region_select blocked: sidecar not ready");
    return std::nullopt;
  }

  auto monitors = services.screen.list_monitors();
  if (!monitors) return "list monitors: " + monitors.error();
  const auto leftmost =
      std::ranges::min_element(monitors.value(), monitor_position_less, &Monitor::position);
  if (leftmost == monitors.value().end()) return std::string("no monitors available");
  auto frame = services.screen.capture_monitor(*leftmost);
  if (!frame) return "capture monitor: " + frame.error();

  // A poisoned session drops the new frame and keeps the old one.
  if (const auto session = services.state.get<CaptureSession>())
    session->store(std::move(frame.value()));

  if (!services.windows.window_exists(kRegionWindow)) {
    log::warn("region overlay window not found");
    return std::nullopt;
  }
  services.windows.show(kRegionWindow);
  services.windows.focus(kRegionWindow);
  return std::nullopt;
}

std::optional<nlohmann::ordered_json> get_capture_frame(CaptureServices& services) {
  const auto session = services.state.get<CaptureSession>();
  if (!session) return std::nullopt;
  return write_capture_frame_reply(*session);
}

std::optional<std::string> crop_captured_region(CaptureServices& services, const ScreenRect& rect) {
  const auto session = services.state.get<CaptureSession>();
  if (!session) return std::string("no capture session");
  auto payload = take_and_crop(*session, rect);
  if (!payload) return payload.error();
  services.events.emit(kScreenshotEvent, nlohmann::json(payload.value()));
  if (services.windows.window_exists(kRegionWindow)) services.windows.hide(kRegionWindow);
  return std::nullopt;
}

bridge::Answer RegionCaptureCommands::open_region_select() {
  return null_or_error(capture::open_region_select(services_));
}

bridge::Answer RegionCaptureCommands::get_capture_frame() {
  auto reply = capture::get_capture_frame(services_);
  if (!reply) return nlohmann::json();
  return nlohmann::json(std::move(*reply));
}

bridge::Answer RegionCaptureCommands::crop_captured_region(const ScreenRect& rect) {
  return null_or_error(capture::crop_captured_region(services_, rect));
}

}  // namespace orvia::capture
