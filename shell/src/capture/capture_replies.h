// The JSON that the capture commands hand to the page: the stored frame for the region page
// and the payload of the event "screenshot-captured".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/result.h"
#include "bridge/json.h"
#include "capture/capture_session.h"
#include "capture/screen_rect.h"

namespace orvia::capture {

inline constexpr std::string_view kScreenshotEvent = "screenshot-captured";
inline constexpr std::string_view kScreenshotName = "screenshot.png";

// "data:image/png;base64," followed by the PNG in standard Base64 with padding.
std::string png_data_url(std::span<const std::uint8_t> png);

// The answer of `get_capture_frame`: {"dataUrl", "width", "height"} in this order, of the
// whole stored frame, encoded under the session's lock. Nothing when the session holds no
// frame, is poisoned, or the encoding fails. The frame stays stored.
std::optional<bridge::Json> write_capture_frame_reply(CaptureSession& session);

// Takes the frame out of `session` (it is gone afterwards, also when cropping fails), crops
// it to `rect` and gives the "screenshot-captured" payload {"dataUrl", "name"}; or the
// session's, the crop's or the encoder's error text.
Result<bridge::Json> take_and_crop(CaptureSession& session, const ScreenRect& rect);

}  // namespace orvia::capture
