// The instance lock of the program's data folder: an advisory lock on "orvia.lock" there,
// held for the run (the kernel lets go of it when the process ends, a crash too), and a
// socket in the abstract namespace, named after the lock file, on which the holder takes
// hand-over requests. Either end talks only to a process of the same user.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/single_instance.h"
#include "core/unique_fd.h"

namespace orvia::platform {

class DataFolderInstanceLock final : public InstanceLock {
 public:
  // `data_dir`: the application data folder; none leaves nothing to lock with.
  explicit DataFolderInstanceLock(std::optional<std::filesystem::path> data_dir)
      : data_dir_(std::move(data_dir)) {}
  DataFolderInstanceLock(const DataFolderInstanceLock&) = delete;
  DataFolderInstanceLock& operator=(const DataFolderInstanceLock&) = delete;

  Claim claim() override;
  Status hand_over() override;
  // Main thread, once the event loop exists.
  void serve(std::function<void()> show) override;

 private:
  std::optional<std::filesystem::path> data_dir_;
  UniqueFd lock_;
  UniqueFd listener_;
  std::string socket_name_;  // with its leading NUL
  std::function<void()> show_;
};

}  // namespace orvia::platform
