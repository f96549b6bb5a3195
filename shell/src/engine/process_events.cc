#include "engine/process_events.h"

namespace orvia {

void ProcessEventChannel::push(ProcessEvent event) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    events_.push_back(std::move(event));
  }
  ready_.notify_one();
}

void ProcessEventChannel::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  ready_.notify_all();
}

std::optional<ProcessEvent> ProcessEventChannel::receive() {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [this] { return closed_ || !events_.empty(); });
  if (events_.empty()) return std::nullopt;
  ProcessEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

}  // namespace orvia
