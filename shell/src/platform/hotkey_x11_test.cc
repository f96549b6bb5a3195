/*
 * Checks that, without a display, each registration returns the failure text but only one warning
 * is logged.
 */
#include "platform/hotkey_x11.h"

#include <gtest/gtest.h>

#include "log/log.h"

namespace orvia::platform {
namespace {

// Unit tests open no display, as in a session without X11.
TEST(X11GlobalShortcuts, WithoutAnX11DisplayRegistrationFailsWithOneWarning) {
  X11GlobalShortcuts shortcuts([](std::string_view, capture::KeyState) {});
  // Created before the first registration, since that is the call that logs.
  log::ScopedLogCapture records;
  const std::string failure = "global shortcuts need an X11 display, and this session has none";
  EXPECT_EQ(shortcuts.register_shortcut("alt+shift+w"), failure);
  EXPECT_EQ(shortcuts.register_shortcut("alt+shift+w"), failure);
  // A failed registration returns before adding a grab, so the name is unknown here.
  EXPECT_EQ(shortcuts.unregister_shortcut("alt+shift+w"), "alt+shift+w is not registered");
  EXPECT_EQ(records.lines(),
            std::vector<std::string>{"[WARN] global shortcut alt+shift+w unavailable: " + failure});
}

}  // namespace
}  // namespace orvia::platform
