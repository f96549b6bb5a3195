/*
 * Orders monitors through std::pair, whose comparison looks at the tops only when the lefts tie.
 */
#include "capture/monitor_order.h"

#include <utility>

namespace orvia::capture {

bool monitor_position_less(const MonitorPosition& a, const MonitorPosition& b) {
  return std::pair(a.left.value_or(0), a.top.value_or(0)) <
         std::pair(b.left.value_or(0), b.top.value_or(0));
}

}  // namespace orvia::capture
