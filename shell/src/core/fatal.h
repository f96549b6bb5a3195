// The few failures after which the program cannot go on (start-up only): the message goes
// to standard error and the process ends at once with code 101.
#pragma once

#include <string_view>

namespace orvia {

[[noreturn]] void fatal(std::string_view message);

}  // namespace orvia
