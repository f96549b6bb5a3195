/*
 * Caps each side of a window on its own.
 */
#include "core/window_fit.h"

#include <algorithm>

namespace orvia {

WindowSize fit_within(WindowSize wanted, WindowSize work_area, WindowSize frame) {
  const auto side = [](int want, int area, int framed) {
    // The inner max keeps a negative frame from adding room; the outer one keeps the cap at 1 or
    // more.
    return area > 0 ? std::min(want, std::max(1, area - std::max(0, framed))) : want;
  };
  return {side(wanted.width, work_area.width, frame.width),
          side(wanted.height, work_area.height, frame.height)};
}

}  // namespace orvia
