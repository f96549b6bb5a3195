// The global-shortcut facility of this port: a passive key grab on the X11 root window of
// GDK's display, one grab for each state of Num Lock and Caps Lock, so that the shortcut
// works whichever of them is on. The key events arrive through a GDK filter on the root
// window, on the main thread.
//
// A session without an X11 display (Wayland) cannot grab keys: registering then fails, and
// one Warn record says so. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/region_hotkey.h"
#include "commands/global_shortcuts.h"

namespace orvia::platform {

class X11GlobalShortcuts final : public GlobalShortcuts {
 public:
  // Gets every press and release of a registered shortcut.
  using KeyHandler = std::function<void(std::string_view accelerator, capture::KeyState state)>;

  explicit X11GlobalShortcuts(KeyHandler on_key) : on_key_(std::move(on_key)) {}
  ~X11GlobalShortcuts() override;
  X11GlobalShortcuts(const X11GlobalShortcuts&) = delete;
  X11GlobalShortcuts& operator=(const X11GlobalShortcuts&) = delete;

  std::string register_shortcut(std::string_view accelerator) override;
  std::string unregister_shortcut(std::string_view accelerator) override;

  struct Grab {
    std::string accelerator;
    unsigned keycode = 0;
    unsigned modifiers = 0;          // X modifier mask, the lock modifiers aside
    std::vector<unsigned> variants;  // the masks grabbed: `modifiers` with each lock state
  };
  // Called by the root window's filter; true when the event belonged to a shortcut.
  bool handle_key(unsigned keycode, unsigned state, bool pressed);

 private:
  void ungrab(const Grab& grab);

  KeyHandler on_key_;
  std::vector<Grab> grabs_;
  bool filter_installed_ = false;
  bool told_unavailable_ = false;
};

}  // namespace orvia::platform
