/*
 * Checks the session's life cycle through the reply functions: a later store replaces the frame, a
 * read leaves it, a crop consumes it even on failure, and a throw under the lock shuts the session
 * for good. Frames carry a known pattern, so decoded PNG pixels can be compared exactly.
 */
#include "capture/capture_session.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "capture/capture_replies.h"
#include "capture/capture_test_support.h"

namespace orvia::capture {
namespace {

// Failures along the way are recorded as expectations and give an empty vector, so the caller's
// comparison fails too and the test goes on.
std::vector<std::uint8_t> pixels_of_reply(const bridge::Json& reply, std::string_view key) {
  const auto png = png_of_data_url(reply.at(key).get<std::string>());
  EXPECT_TRUE(png);
  const auto decoded = png ? decode_png(*png) : std::nullopt;
  EXPECT_TRUE(decoded);
  return decoded ? decoded->rgba : std::vector<std::uint8_t>{};
}

TEST(CaptureSession, CaptureReplacesReadLeavesCropTakesOut) {
  CaptureSession session;
  EXPECT_EQ(write_capture_frame_reply(session), std::nullopt);

  const CapturedFrame first = pattern_frame(40, 30);
  const CapturedFrame second = pattern_frame(48, 32);
  EXPECT_TRUE(session.store(first));
  EXPECT_TRUE(session.store(second));

  const auto reply = write_capture_frame_reply(session);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->dump().substr(0, 34), R"({"dataUrl":"data:image/png;base64,)");
  EXPECT_EQ((*reply)["width"], 48);
  EXPECT_EQ((*reply)["height"], 32);
  EXPECT_EQ(reply->dump().substr(reply->dump().size() - 25), R"(","width":48,"height":32})");
  EXPECT_EQ(pixels_of_reply(*reply, "dataUrl"), second.rgba);
  EXPECT_EQ(write_capture_frame_reply(session), reply) << "a read leaves the frame";

  // x = -10 is shifted to 0 with the width kept at 16, hence the region at (0, 2); a height of 8
  // is just enough.
  const auto payload = take_and_crop(session, {-10, 2, 16, 8});
  ASSERT_TRUE(payload) << payload.error();
  EXPECT_EQ(payload.value()["name"], "screenshot.png");
  EXPECT_EQ(payload.value().begin().key(), "dataUrl");
  EXPECT_EQ(pixels_of_reply(payload.value(), "dataUrl"), region_of(second, 0, 2, 16, 8).rgba);

  EXPECT_EQ(write_capture_frame_reply(session), std::nullopt);
  const auto again = take_and_crop(session, {0, 0, 16, 16});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "no captured frame");
}

TEST(CaptureSession, FailedCropStillTakesTheFrame) {
  CaptureSession session;
  session.store(pattern_frame(1920, 8));
  // 1920 - 1915 leaves 5 columns, and the frame itself is 8 rows high: 5x8.
  const auto crop = take_and_crop(session, {1915, 0, 100, 100});
  ASSERT_FALSE(crop);
  EXPECT_EQ(crop.error(), "rect too small: 5x8");
  EXPECT_EQ(session.take().error(), "no captured frame");
}

TEST(CaptureSession, ThrowingUnderTheLockPoisonsIt) {
  CaptureSession session;
  session.store(pattern_frame(16, 16));
  EXPECT_THROW(
      session.with_frame([](const CapturedFrame&) -> int { throw std::runtime_error("boom"); }),
      std::runtime_error);
  EXPECT_FALSE(session.store(pattern_frame(16, 16))) << "a new frame is dropped";
  EXPECT_EQ(write_capture_frame_reply(session), std::nullopt);
  // The first frame is still stored, but the poisoned flag is tested before it.
  const auto crop = take_and_crop(session, {0, 0, 8, 8});
  ASSERT_FALSE(crop);
  EXPECT_EQ(crop.error(), "session poisoned");
}

}  // namespace
}  // namespace orvia::capture
