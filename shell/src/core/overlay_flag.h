// The switch of the screenshot overlay, read by the window events and the capture paths;
// off at every start whatever the credential store holds.
#pragma once

#include <atomic>

namespace orvia {

struct OverlayFlag {
  std::atomic<bool> enabled{false};
};

}  // namespace orvia
