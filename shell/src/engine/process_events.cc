#include "engine/process_events.h"

#include <utility>

namespace orvia {

namespace {

// The bytes of an output line; nothing for the other events.
std::optional<std::size_t> output_size(const ProcessEvent& event) {
  if (const auto* out = std::get_if<StdoutBytes>(&event)) return out->bytes.size();
  if (const auto* err = std::get_if<StderrBytes>(&event)) return err->bytes.size();
  return std::nullopt;
}

}  // namespace

void ProcessEventChannel::push(ProcessEvent event) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    const auto size = output_size(event);
    if (size && (queued_lines_ >= kMaxQueuedLines || queued_bytes_ + *size > kMaxQueuedBytes)) {
      ++dropped_;
      return;
    }
    if (dropped_ > 0) events_.push_back(DroppedLines{std::exchange(dropped_, 0)});
    if (size) {
      ++queued_lines_;
      queued_bytes_ += *size;
    }
    events_.push_back(std::move(event));
  }
  ready_.notify_one();
}

void ProcessEventChannel::close() {
  {
    std::lock_guard lock(mutex_);
    if (dropped_ > 0 && !closed_) events_.push_back(DroppedLines{std::exchange(dropped_, 0)});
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
  if (const auto size = output_size(event)) {
    --queued_lines_;
    queued_bytes_ -= *size;
  }
  return event;
}

}  // namespace orvia
