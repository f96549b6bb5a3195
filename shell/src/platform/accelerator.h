// Shortcut texts such as "alt+shift+w": modifiers and one key, joined by "+", in any case.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace orvia::platform {

struct Accelerator {
  bool alt = false;
  bool shift = false;
  bool control = false;
  bool super = false;
  std::string key;  // the key's name in lower case, e.g. "w" or "f5"

  bool operator==(const Accelerator&) const = default;
};

// Modifiers alt, shift, ctrl (or control) and super; the last part is the key.
Result<Accelerator> parse_accelerator(std::string_view text);

}  // namespace orvia::platform
