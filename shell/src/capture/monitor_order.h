// Which monitor region capture takes: the leftmost, then the topmost.
#pragma once

#include <cstdint>
#include <optional>

namespace orvia::capture {

// A monitor's top-left corner in virtual-screen coordinates; an edge the screen facility
// could not read is empty.
struct MonitorPosition {
  std::optional<std::int32_t> left;
  std::optional<std::int32_t> top;
};

// True when (left, top) of `a` is lexicographically less than that of `b`, an unreadable
// edge counting as 0.
bool monitor_position_less(const MonitorPosition& a, const MonitorPosition& b);

}  // namespace orvia::capture
