#include "platform/accelerator.h"

#include <algorithm>
#include <cctype>

namespace orvia::platform {

Result<Accelerator> parse_accelerator(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  Accelerator accelerator;
  std::string_view rest = lower;
  while (true) {
    const std::size_t plus = rest.find('+');
    const std::string_view part = rest.substr(0, plus);
    if (part.empty()) return Error{"shortcut `" + std::string(text) + "` has an empty part"};
    if (plus == std::string_view::npos) {
      accelerator.key = std::string(part);
      return accelerator;
    }
    if (part == "alt")
      accelerator.alt = true;
    else if (part == "shift")
      accelerator.shift = true;
    else if (part == "ctrl" || part == "control")
      accelerator.control = true;
    else if (part == "super")
      accelerator.super = true;
    else
      return Error{"unknown modifier `" + std::string(part) + "` in shortcut `" +
                   std::string(text) + "`"};
    rest.remove_prefix(plus + 1);
  }
}

}  // namespace orvia::platform
