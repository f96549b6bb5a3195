/*
 * Checks clamping with a table of rectangles, cropping by decoding the PNG and comparing it with a
 * region copied straight from the source frame, and the ordering of monitors with readable and
 * unreadable edges.
 */
#include "capture/crop.h"

#include <gtest/gtest.h>

#include "capture/capture_test_support.h"
#include "capture/monitor_order.h"

namespace orvia::capture {
namespace {

TEST(ClampCrop, ShiftsAtTheTopLeftAndShortensAtTheBottomRight) {
  struct Case {
    ScreenRect rect;
    std::uint32_t width, height;
    std::optional<CropArea> area;  // nothing: the error below
    std::string_view error;
  };
  // A negative corner keeps the size: x = -10 becomes 0 and 100 stays 100. A corner past the far
  // edges stops at (1920, 1080), leaving 0x0. In the row with the extreme integers the corner
  // becomes (0, 0) and the size is cut to the frame, without overflow.
  const Case cases[] = {
      {{-10, 0, 100, 100}, 1920, 1080, CropArea{0, 0, 100, 100}, ""},
      {{0, -50, 100, 100}, 1920, 1080, CropArea{0, 0, 100, 100}, ""},
      {{1915, 0, 100, 100}, 1920, 1080, std::nullopt, "rect too small: 5x100"},
      {{1900, 1000, 100, 100}, 1920, 1080, CropArea{1900, 1000, 20, 80}, ""},
      {{10, 10, 8, 8}, 1920, 1080, CropArea{10, 10, 8, 8}, ""},
      {{10, 10, 7, 8}, 1920, 1080, std::nullopt, "rect too small: 7x8"},
      {{10, 10, 8, 7}, 1920, 1080, std::nullopt, "rect too small: 8x7"},
      {{5000, 5000, 100, 100}, 1920, 1080, std::nullopt, "rect too small: 0x0"},
      {{INT32_MIN, INT32_MIN, UINT32_MAX, UINT32_MAX}, 1920, 1080, CropArea{0, 0, 1920, 1080}, ""},
      {{0, 0, 100, 100}, 0, 0, std::nullopt, "rect too small: 0x0"},
  };
  for (const Case& c : cases) {
    const auto area = clamp_crop(c.rect, c.width, c.height);
    // Names the rectangle when a case fails, as one test runs them all.
    const std::string label = std::to_string(c.rect.x) + "," + std::to_string(c.rect.y) + "," +
                              std::to_string(c.rect.w) + "," + std::to_string(c.rect.h);
    if (c.area) {
      ASSERT_TRUE(area) << label << ": " << area.error();
      EXPECT_EQ(area.value(), *c.area) << label;
    } else {
      ASSERT_FALSE(area) << label;
      EXPECT_EQ(area.error(), c.error) << label;
    }
  }
}

TEST(CropAndEncodePng, DecodesToThePixelsOfTheRegion) {
  const CapturedFrame frame = pattern_frame(64, 48);
  // The second rectangle is cut to 64 - 50 = 14 by 48 - 40 = 8, the shortest height accepted.
  const std::pair<ScreenRect, CropArea> cases[] = {
      {{-10, 5, 20, 30}, {0, 5, 20, 30}},
      {{50, 40, 100, 100}, {50, 40, 14, 8}},
      {{0, 0, 64, 48}, {0, 0, 64, 48}},
  };
  for (const auto& [rect, area] : cases) {
    const auto png = crop_and_encode_png(frame, rect);
    ASSERT_TRUE(png) << png.error();
    // Bytes 1 and 2 of the PNG signature are the letters P and N.
    EXPECT_TRUE(png.value().size() > 8 && png.value()[1] == 'P' && png.value()[2] == 'N');
    const auto decoded = decode_png(png.value());
    ASSERT_TRUE(decoded);
    const CapturedFrame expected = region_of(frame, area.x, area.y, area.w, area.h);
    EXPECT_EQ(decoded->width, expected.width);
    EXPECT_EQ(decoded->height, expected.height);
    EXPECT_EQ(decoded->rgba, expected.rgba);
  }
}

TEST(CropAndEncodePng, RefusesAnIncompleteFrame) {
  CapturedFrame frame = pattern_frame(32, 32);
  // 32 x 32 pixels need 4096 bytes. The rectangle itself is valid, so clamping passes and the size
  // check is what fails.
  frame.rgba.resize(100);
  const auto png = crop_and_encode_png(frame, {0, 0, 16, 16});
  ASSERT_FALSE(png);
  EXPECT_EQ(png.error(), "captured frame is incomplete");
}

TEST(MonitorPositionLess, LeftmostThenTopmost) {
  std::vector<MonitorPosition> monitors{
      {0, 0}, {-1920, 200}, {0, -1080}, {std::nullopt, -5}, {-1920, 0}};
  std::sort(monitors.begin(), monitors.end(), monitor_position_less);
  // The monitor with an unreadable left edge sorts as (0, -5), between the tops -1080 and 0.
  const std::vector<std::pair<int, int>> expected{
      {-1920, 0}, {-1920, 200}, {0, -1080}, {0, -5}, {0, 0}};
  ASSERT_EQ(monitors.size(), expected.size());
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    EXPECT_EQ(monitors[i].left.value_or(0), expected[i].first) << i;
    EXPECT_EQ(monitors[i].top.value_or(0), expected[i].second) << i;
  }
  // Both count as (0, 0), and std::sort needs equal positions to compare false.
  EXPECT_FALSE(monitor_position_less({0, 0}, {std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace orvia::capture
