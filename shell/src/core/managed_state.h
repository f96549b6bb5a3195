// Shared records of the application, kept by their kind. Placing a record of a kind that is
// already present keeps the first one. Safe from any thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace orvia {

class ManagedState {
 public:
  // True when `record` was placed, false when a record of its kind was already there.
  template <class T>
  bool manage(std::shared_ptr<T> record) {
    std::lock_guard lock(mutex_);
    return records_.try_emplace(std::type_index(typeid(T)), std::move(record)).second;
  }

  // The record of kind T, or null when none has been placed.
  template <class T>
  std::shared_ptr<T> get() const {
    std::lock_guard lock(mutex_);
    const auto found = records_.find(std::type_index(typeid(T)));
    return found == records_.end() ? nullptr : std::static_pointer_cast<T>(found->second);
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::type_index, std::shared_ptr<void>> records_;
};

}  // namespace orvia
