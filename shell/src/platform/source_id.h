// Sole ownership of one source of the main context, by its id.
#pragma once

#include <glib.h>

#include <utility>

namespace orvia::platform {

// One source of the main context by its id: removed with the holder, unless it ended by itself
// first (its callback returned G_SOURCE_REMOVE and said so with `ended`). Movable, not copyable.
class SourceId {
 public:
  SourceId() = default;
  explicit SourceId(guint id) : id_(id) {}
  SourceId(SourceId&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  SourceId& operator=(SourceId&& other) noexcept {
    if (this != &other) {
      reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  SourceId(const SourceId&) = delete;
  SourceId& operator=(const SourceId&) = delete;
  ~SourceId() { reset(); }

  explicit operator bool() const { return id_ != 0; }
  void reset() {
    if (id_ != 0) g_source_remove(std::exchange(id_, 0));
  }
  // The source is ending by itself: there is nothing left to remove.
  void ended() { id_ = 0; }

 private:
  guint id_ = 0;
};

}  // namespace orvia::platform
