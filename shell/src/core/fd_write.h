// Writing a whole buffer to a file descriptor, through short writes and interruptions.
#pragma once

#include <string_view>

namespace orvia {

// Writes all of `data` to `fd`; false on a failure, which errno names.
bool write_all(int fd, std::string_view data);

}  // namespace orvia
