/*
 * Stores and takes the frame under one mutex, testing the poisoned flag before the frame is
 * touched.
 */
#include "capture/capture_session.h"

namespace orvia {

bool CaptureSession::store(CapturedFrame frame) {
  std::lock_guard lock(mutex_);
  if (poisoned_) return false;
  frame_ = std::move(frame);
  return true;
}

Result<CapturedFrame> CaptureSession::take() {
  std::lock_guard lock(mutex_);
  if (poisoned_) return Error{"session poisoned"};
  if (!frame_) return Error{"no captured frame"};
  CapturedFrame frame = std::move(*frame_);
  // A moved-from optional still holds a value; without the reset a later take would succeed with
  // no pixels.
  frame_.reset();
  return frame;
}

}  // namespace orvia
