/*
 * Turns captured frames into JSON around a Base64 data URL. One path encodes the whole frame
 * inside the session's lock and leaves it stored; the other takes the frame out first, so cropping
 * and encoding run without the lock.
 */
#include "capture/capture_replies.h"

#include "capture/crop.h"
#include "core/base64.h"

namespace orvia::capture {

std::string png_data_url(std::span<const std::uint8_t> png) {
  return "data:image/png;base64," + base64_encode(png);
}

std::optional<bridge::Json> write_capture_frame_reply(CaptureSession& session) {
  auto reply = session.with_frame([](const CapturedFrame& frame) -> std::optional<bridge::Json> {
    const auto png = encode_frame_png(frame);
    if (!png) return std::nullopt;
    return bridge::Json{
        {"dataUrl", png_data_url(png.value())}, {"width", frame.width}, {"height", frame.height}};
  });
  // Flattens two optionals: the outer is empty when the session gave no frame, the inner when
  // encoding failed.
  return reply ? std::move(*reply) : std::nullopt;
}

Result<bridge::Json> take_and_crop(CaptureSession& session, const ScreenRect& rect) {
  auto frame = session.take();
  if (!frame) return Error{frame.error()};
  const auto png = crop_and_encode_png(frame.value(), rect);
  if (!png) return Error{png.error()};
  return bridge::Json{{"dataUrl", png_data_url(png.value())}, {"name", kScreenshotName}};
}

}  // namespace orvia::capture
