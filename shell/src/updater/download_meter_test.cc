/*
 * Feeds DownloadMeter made-up times counted from a fixed start, so no test waits for a real clock.
 */
#include "updater/download_meter.h"

#include <gtest/gtest.h>

namespace orvia::updater {
namespace {

using namespace std::chrono_literals;
const DownloadMeter::TimePoint t0{};

TEST(DownloadMeter, ReportsEvery64KiBOr50Milliseconds) {
  auto meter = DownloadMeter::start(std::nullopt, t0).value();
  EXPECT_EQ(meter.add(40'000, t0 + 1ms).value(), 0u);
  EXPECT_EQ(meter.add(40'000, t0 + 2ms).value(), 80'000u);  // past 64 KiB
  // The last report was at 2 ms, so only 28 ms have passed here. At 52 ms it is exactly 50, which
  // is enough, and both tens are reported together.
  EXPECT_EQ(meter.add(10, t0 + 30ms).value(), 0u);
  EXPECT_EQ(meter.add(10, t0 + 52ms).value(), 20u);  // 50 ms since the last report
  EXPECT_EQ(meter.add(7, t0 + 53ms).value(), 0u);
  EXPECT_EQ(meter.finish().value(), 7u);
}

TEST(DownloadMeter, Caps) {
  EXPECT_EQ(DownloadMeter::start(kMaxPackageBytes + 1, t0).error(), "package larger than 1 GiB");

  auto announced = DownloadMeter::start(100, t0).value();
  // Exactly the announced 100 bytes pass; the 101st fails.
  EXPECT_TRUE(announced.add(100, t0));
  EXPECT_EQ(announced.add(1, t0).error(), "more bytes than announced");

  auto short_one = DownloadMeter::start(100, t0).value();
  EXPECT_TRUE(short_one.add(99, t0));
  EXPECT_EQ(short_one.finish().error(), "fewer bytes than announced");

  auto unannounced = DownloadMeter::start(std::nullopt, t0).value();
  // Without an announced length only the fixed cap applies, and it too may be reached but not
  // passed.
  EXPECT_TRUE(unannounced.add(kMaxPackageBytes, t0));
  EXPECT_EQ(unannounced.add(1, t0).error(), "package larger than 1 GiB");
}

}  // namespace
}  // namespace orvia::updater
