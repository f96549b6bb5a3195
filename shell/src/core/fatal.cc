/*
 * Puts prefix, message and newline into one write, then ends without running exit handlers or
 * destructors.
 */
#include "core/fatal.h"

#include <unistd.h>

#include <string>

namespace orvia {

void fatal(std::string_view message) {
  const std::string line = "orvia: " + std::string(message) + "\n";
  [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, line.data(), line.size());
  ::_exit(101);
}

}  // namespace orvia
