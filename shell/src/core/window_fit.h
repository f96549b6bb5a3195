// Window sizes against the screen: on a high-density screen (2x on a 1920x1080 monitor, a work
// area of 960 by about 540 logical pixels) the configured minimum of 960 by 600 would be taller
// than the screen and cut the page off.
#pragma once

namespace orvia {

// In logical pixels (the toolkit's units, the scale already divided out).
struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// `wanted` with each side at most the work area's less what the window manager's frame (its
// title bar and borders, `frame` on each axis) takes there; a side of the area that is not known
// (zero or less) leaves that side as wanted.
WindowSize fit_within(WindowSize wanted, WindowSize work_area, WindowSize frame = {});

}  // namespace orvia
