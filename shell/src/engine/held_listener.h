// A duplicate of a listening socket that another process (the engine) holds, taken with
// pidfd_getfd: while it is held the socket stays bound and listening after that process ends,
// so no one else can bind its port; connections then wait in its backlog, never accepted, and
// are reset when it is let go. Closed, and the port let go, with the holder.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/unique_fd.h"
#include "engine/port_holder.h"

namespace orvia {

class HeldListener {
 public:
  // `process`: a pidfd of the process the socket was taken from.
  HeldListener(UniqueFd process, UniqueFd socket, std::uint64_t inode)
      : process_(std::move(process)), socket_(std::move(socket)), inode_(inode) {}

  std::uint64_t inode() const { return inode_; }
  // True once the process it was taken from has ended.
  bool source_ended() const;
  // Accepts each connection that comes and closes it at once, unread, until none has come for
  // `quiet`, `limit` has passed (whoever keeps connecting does not keep the port), or `stop`
  // answers true (asked at least every 50 ms). Only once its process has ended: the socket is
  // made non-blocking for every holder.
  void drain(std::chrono::milliseconds quiet, std::chrono::milliseconds limit,
             const std::function<bool()>& stop) const;

 private:
  UniqueFd process_;
  UniqueFd socket_;
  std::uint64_t inode_;
};

// What taking a duplicate came to: the duplicate; nothing when the process or its descriptor is
// gone (or the descriptor is no longer that socket); or, when the system refuses duplicates
// altogether (a sandbox: EPERM, ENOSYS), why.
struct TakenListener {
  std::optional<HeldListener> held;
  std::string refused;
};

TakenListener take_listener(const ListenerDescriptor& descriptor);

}  // namespace orvia
