// The global-shortcut facility: system-wide key combinations such as "alt+shift+w".
#pragma once

#include <string>
#include <string_view>

namespace orvia {

class GlobalShortcuts {
 public:
  virtual ~GlobalShortcuts() = default;
  // Empty on success, otherwise the facility's error text (e.g. already registered).
  virtual std::string register_shortcut(std::string_view accelerator) = 0;
  virtual std::string unregister_shortcut(std::string_view accelerator) = 0;
};

}  // namespace orvia
