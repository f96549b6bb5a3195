#include "engine/held_listener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvia {
namespace {

// The system does not let this program take another process's descriptors at all.
bool refused(int error) { return error == EPERM || error == EACCES || error == ENOSYS; }

// Through syscall(2): not every C library has the wrappers.
int open_pidfd(std::uint32_t pid) {
  return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0U));
}
int take_descriptor(int pidfd, int fd) {
  return static_cast<int>(::syscall(SYS_pidfd_getfd, pidfd, fd, 0U));
}

TakenListener refusal(const char* call, int error) {
  return {std::nullopt, std::string(call) + ": " + std::strerror(error)};
}

}  // namespace

bool HeldListener::source_ended() const {
  pollfd ended{process_.get(), POLLIN, 0};
  return ::poll(&ended, 1, 0) > 0;
}

void HeldListener::drain(std::chrono::milliseconds quiet, std::chrono::milliseconds limit,
                         const std::function<bool()>& stop) const {
  using Clock = std::chrono::steady_clock;
  constexpr auto kSlice = std::chrono::milliseconds(50);
  // A connection taken by someone else between the poll and the accept must not block it.
  const int flags = ::fcntl(socket_.get(), F_GETFL);
  if (flags < 0 || ::fcntl(socket_.get(), F_SETFL, flags | O_NONBLOCK) != 0) return;
  const auto end = Clock::now() + limit;
  auto last = Clock::now();
  while (!stop()) {
    const auto now = Clock::now();
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::min(last + quiet, end) - now);
    if (left.count() <= 0) return;
    pollfd ready{socket_.get(), POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(std::min(left, kSlice).count()));
    if (polled < 0 && errno != EINTR) return;
    if (polled <= 0) continue;
    const UniqueFd connection(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (connection.valid())
      last = Clock::now();
    else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
      return;
  }
}

TakenListener take_listener(const ListenerDescriptor& descriptor) {
  UniqueFd process(open_pidfd(descriptor.pid));
  if (!process.valid()) return refused(errno) ? refusal("pidfd_open", errno) : TakenListener{};
  UniqueFd socket(take_descriptor(process.get(), descriptor.fd));
  if (!socket.valid()) return refused(errno) ? refusal("pidfd_getfd", errno) : TakenListener{};
  // The descriptor's number may have been given to something else since /proc was read.
  struct stat taken {};
  if (::fstat(socket.get(), &taken) != 0 || !S_ISSOCK(taken.st_mode) ||
      taken.st_ino != descriptor.inode)
    return {};
  return {HeldListener(std::move(process), std::move(socket), descriptor.inode), {}};
}

}  // namespace orvia
