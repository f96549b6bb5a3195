// A Screen for unit tests: monitors and failures as the test sets them; each capture gives
// a pattern frame of the monitor's size and is recorded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "capture/capture_test_support.h"
#include "capture/screen.h"

namespace orvia::capture {

class FakeScreen final : public Screen {
 public:
  Result<std::vector<Monitor>> list_monitors() override {
    ++listings;
    if (listing_failure) return Error{*listing_failure};
    return monitors;
  }
  Result<CapturedFrame> capture_monitor(const Monitor& monitor) override {
    captured.push_back(monitor.name);
    if (capture_failure) return Error{*capture_failure};
    return pattern_frame(monitor.width, monitor.height);
  }

  std::vector<Monitor> monitors;
  std::optional<std::string> listing_failure;
  std::optional<std::string> capture_failure;
  int listings = 0;
  std::vector<std::string> captured;  // names of the monitors captured
};

}  // namespace orvia::capture
