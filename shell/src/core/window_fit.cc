#include "core/window_fit.h"

#include <algorithm>

namespace orvia {

WindowSize fit_within(WindowSize wanted, WindowSize work_area) {
  const auto side = [](int want, int area) { return area > 0 ? std::min(want, area) : want; };
  return {side(wanted.width, work_area.width), side(wanted.height, work_area.height)};
}

}  // namespace orvia
