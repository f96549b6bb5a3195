/*
 * Repeats the write call until no unsent bytes are left.
 */
#include "core/fd_write.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace orvia {

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // After 3 of 10 bytes went out, the next turn offers the other 7.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace orvia
