// The instance lock of the user: an advisory lock on "orvia.lock" in a folder only the user can
// reach, held for the run (the kernel lets go of it when the process ends, a crash too), and a
// socket beside it, "orvia.sock", on which the holder takes hand-over requests. The folder is
// "$XDG_RUNTIME_DIR/<identifier>", or "/tmp/<identifier>-<uid>" when the runtime folder is
// unset or not the user's own; either is made 0700 and refused when another user owns it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/instance_lock.h"
#include "core/unique_fd.h"

namespace orvia::platform {

class UserInstanceLock final : public InstanceLock {
 public:
  // `identifier`: the application's identifier, which names the folder.
  explicit UserInstanceLock(std::string identifier) : identifier_(std::move(identifier)) {}
  UserInstanceLock(const UserInstanceLock&) = delete;
  UserInstanceLock& operator=(const UserInstanceLock&) = delete;

  Result<Claim> claim() override;
  Status hand_over() override;
  // Main thread, once the event loop and the log file exist.
  void serve(std::function<void()> show) override;

 private:
  std::string identifier_;
  UniqueFd lock_;
  UniqueFd listener_;
  std::filesystem::path socket_path_;  // empty while the folder is not known to be the user's
  std::string bind_failure_;           // why the socket could not be bound, logged by serve
  std::function<void()> show_;
};

// The folder of the lock: made when missing, made 0700 when the user owns it with a looser
// mode, refused when it is not a folder or another user owns it.
Result<std::filesystem::path> private_folder(const std::filesystem::path& path);

}  // namespace orvia::platform
