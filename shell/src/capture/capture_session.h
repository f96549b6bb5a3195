// Holds the captured frame between `open_region_select` and `crop_captured_region`; a
// managed record of the application, hence in namespace orvia.
//
// A capture replaces the stored frame, a read leaves it, a crop takes it out. Code that
// throws while holding the session's lock (only `with_frame` runs caller code under it)
// leaves the session poisoned: the frame may be half-read, so from then on nothing is
// stored, read or taken. Safe from any thread.
#pragma once

#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/result.h"
#include "capture/captured_frame.h"

namespace orvia {

class CaptureSession {
 public:
  // Stores `frame`, replacing any stored one. False when poisoned: the frame is dropped and
  // an old one stays.
  bool store(CapturedFrame frame);

  // Runs `read` on the stored frame while holding the lock and gives its result; nothing
  // when the session is poisoned or empty.
  template <class Read>
  auto with_frame(Read&& read) -> std::optional<std::invoke_result_t<Read, const CapturedFrame&>> {
    std::lock_guard lock(mutex_);
    if (poisoned_ || !frame_) return std::nullopt;
    try {
      return std::forward<Read>(read)(*frame_);
    } catch (...) {
      poisoned_ = true;
      throw;
    }
  }

  // Takes the stored frame out, leaving the session empty. Fails with "session poisoned"
  // or "no captured frame".
  Result<CapturedFrame> take();

 private:
  std::mutex mutex_;
  bool poisoned_ = false;
  std::optional<CapturedFrame> frame_;
};

}  // namespace orvia
