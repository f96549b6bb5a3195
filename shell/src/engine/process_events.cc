/*
 * Carries one child's events from the runner to a single reader. push adds text to the tail under
 * the tail's own lock, then queues or drops the event under the channel's lock; receive takes
 * events out and gives their room back. close lets the reader finish the queue, while ended only
 * fires a hook and leaves the queue open.
 */
#include "engine/process_events.h"

#include <utility>

#include "core/utf8.h"

namespace orvia {

namespace {

// The bytes of an output line; nothing for the other events.
std::optional<std::size_t> output_size(const ProcessEvent& event) {
  if (const auto* out = std::get_if<StdoutBytes>(&event)) return out->bytes.size();
  if (const auto* err = std::get_if<StderrBytes>(&event)) return err->bytes.size();
  return std::nullopt;
}

// What an event adds to the tail: output bytes and runner errors.
std::optional<std::string_view> tail_text(const ProcessEvent& event) {
  if (const auto* out = std::get_if<StdoutBytes>(&event)) return out->bytes;
  if (const auto* err = std::get_if<StderrBytes>(&event)) return err->bytes;
  if (const auto* failure = std::get_if<RunnerError>(&event)) return failure->message;
  return std::nullopt;
}

}  // namespace

void OutputTail::append(std::string_view bytes) {
  const std::string text = utf8_lossy(bytes);
  std::lock_guard lock(mutex_);
  text_ += text;
  if (text_.size() <= kBytes) return;
  // At 4097 bytes the cut starts at 1; if a three-byte character begins at 0, it moves on to 3 and
  // 4094 bytes stay.
  std::size_t cut = text_.size() - kBytes;
  while (!is_char_boundary(text_, cut)) ++cut;
  text_.erase(0, cut);
}

std::string OutputTail::copy() const {
  std::lock_guard lock(mutex_);
  return text_;
}

void ProcessEventChannel::push(ProcessEvent event) {
  if (const auto text = tail_text(event)) tail_->append(*text);
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    const auto size = output_size(event);
    // A single line larger than kMaxQueuedBytes is dropped even when the queue is empty.
    if (size && (queued_lines_ >= kMaxQueuedLines || queued_bytes_ + *size > kMaxQueuedBytes)) {
      ++dropped_;
      return;
    }
    // Queued ahead of the new event, so the count stands where the gap is.
    if (dropped_ > 0) events_.emplace_back(DroppedLines{std::exchange(dropped_, 0)});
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
    if (dropped_ > 0 && !closed_) events_.emplace_back(DroppedLines{std::exchange(dropped_, 0)});
    closed_ = true;
  }
  ready_.notify_all();
}

void ProcessEventChannel::ended() {
  std::function<void()> hook;
  {
    std::lock_guard lock(mutex_);
    if (std::exchange(ended_, true)) return;
    hook = std::move(on_ended_);
  }
  // Run without the lock, so the hook may call back into the channel.
  if (hook) hook();
}

void ProcessEventChannel::when_ended(std::function<void()> hook) {
  {
    std::lock_guard lock(mutex_);
    // Tested under the lock that ended() takes, so a hook is either stored in time or run below,
    // never lost between the two.
    if (!ended_) {
      on_ended_ = std::move(hook);
      return;
    }
  }
  hook();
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
