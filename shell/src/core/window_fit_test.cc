/*
 * Runs fit_within over two tables of sizes, first without a frame and then with one. The text in
 * each case names the situation and is printed when the case fails.
 */
#include "core/window_fit.h"

#include <gtest/gtest.h>

namespace orvia {
namespace {

TEST(WindowFit, NoSideExceedsTheWorkArea) {
  struct Case {
    const char* screen;
    WindowSize wanted, area, fitted;
  };
  // The areas are in logical pixels: 1080 less a panel of 27 is 1053, which at 2x halves to 526.5
  // and is given as 526. In the last case only the width is capped, from 960 to 800.
  const Case cases[] = {
      {"1920x1080 at 1x, a 27 px panel", {960, 600}, {1920, 1053}, {960, 600}},
      {"1920x1080 at 2x, a 27 px panel", {960, 600}, {960, 526}, {960, 526}},
      {"1920x1080 at 2x, no panel", {960, 600}, {960, 540}, {960, 540}},
      {"1366x768 at 1x, a 27 px panel", {960, 600}, {1366, 741}, {960, 600}},
      {"2560x1440 at 3x", {960, 600}, {853, 480}, {853, 480}},
      {"the first size at 2x", {1280, 800}, {960, 526}, {960, 526}},
      {"exactly the area", {960, 600}, {960, 600}, {960, 600}},
      {"an unknown area", {960, 600}, {0, 0}, {960, 600}},
      {"an unknown height", {960, 600}, {800, -1}, {800, 600}},
  };
  for (const Case& c : cases) EXPECT_EQ(fit_within(c.wanted, c.area), c.fitted) << c.screen;
}

TEST(WindowFit, TheWindowManagersFrameFitsTooOnEachAxis) {
  struct Case {
    const char* screen;
    WindowSize wanted, area, frame, fitted;
  };
  // The frame comes off the area before the cap: in the second case 960 - 4 = 956 and 540 - 22 =
  // 518. In the fourth, 620 - 20 is just the wanted 600.
  const Case cases[] = {
      {"2x, a 20 px title bar", {960, 600}, {960, 540}, {0, 20}, {960, 520}},
      {"2x, title bar and 2 px borders", {1280, 800}, {960, 540}, {4, 22}, {956, 518}},
      {"1x, the window fits with its frame", {1280, 800}, {1920, 1053}, {0, 20}, {1280, 800}},
      {"1x, exactly the area with its frame", {960, 600}, {960, 620}, {0, 20}, {960, 600}},
      {"no frame (no window manager)", {960, 600}, {960, 540}, {0, 0}, {960, 540}},
      {"a frame said to be negative", {960, 600}, {960, 540}, {-5, -5}, {960, 540}},
      {"a frame as large as the area", {960, 600}, {960, 540}, {960, 540}, {1, 1}},
      {"an unknown area", {960, 600}, {0, 0}, {0, 20}, {960, 600}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fit_within(c.wanted, c.area, c.frame), c.fitted) << c.screen;
}

}  // namespace
}  // namespace orvia
