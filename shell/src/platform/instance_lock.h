// The instance lock of the user: an advisory lock on "orvia.lock" in a folder only the user can
// reach, held for the run (the kernel lets go of it when the process ends, a crash too), and a
// socket beside it, "orvia.sock", on which the holder takes hand-over requests. The folder is
// found by the user's id alone, never by the environment (a start with a runtime, data or home
// folder of its own meets the same lock): "/run/user/<uid>/<identifier>" when that runtime
// folder is the user's and closed, else "/tmp/<identifier>-<uid>", or "~/.cache/<identifier>"
// (the home of the user database) when another user made that one first. Inside it, one folder
// per network namespace, "net-<inode>": the engine's port is one per network. Each folder is
// made 0700 and refused when another user owns it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/instance_lock.h"
#include "core/unique_fd.h"

namespace orvia::platform {

// What decides where the lock lives.
struct LockPlaces {
  std::filesystem::path runtime_root = "/run/user";
  std::filesystem::path shared_root = "/tmp";
  std::string user;            // the user's id
  std::string network;         // the inode of the network namespace; empty when unknown
  std::filesystem::path home;  // the user's home in the user database; empty when unknown
  static LockPlaces of_this_process();
};

// The folder of the lock (made and checked as private_folder does).
Result<std::filesystem::path> lock_folder(const std::string& identifier, const LockPlaces& places);

class HandOverRequests;

class UserInstanceLock final : public InstanceLock {
 public:
  // `identifier`: the application's identifier, which names the folder.
  explicit UserInstanceLock(std::string identifier,
                            LockPlaces places = LockPlaces::of_this_process());
  ~UserInstanceLock() override;
  UserInstanceLock(const UserInstanceLock&) = delete;
  UserInstanceLock& operator=(const UserInstanceLock&) = delete;

  Result<Claim> claim() override;
  Status hand_over() override;
  // Main thread, once the event loop and the log file exist.
  void serve(std::function<void()> show) override;

 private:
  std::string identifier_;
  LockPlaces places_;
  UniqueFd lock_;
  UniqueFd listener_;
  std::filesystem::path socket_path_;  // empty while the folder is not known to be the user's
  std::string bind_failure_;           // why the socket could not be bound, logged by serve
  std::unique_ptr<HandOverRequests> requests_;  // once served
};

// The folder of the lock: made when missing, made 0700 when the user owns it with a looser
// mode, refused when it is not a folder or another user owns it.
Result<std::filesystem::path> private_folder(const std::filesystem::path& path);

}  // namespace orvia::platform
