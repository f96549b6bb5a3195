// How the program is shown, hidden and ended: the tray menu and the window events. Both
// run on the main thread; "Quit orvia" and a close request block it while the engine is
// asked to stop (up to about 4.6 s).
#pragma once

#include <string_view>

#include "core/window_host.h"

namespace orvia {

struct Application;

// `show`: show and focus window `main`; `quit`: ask the engine to stop, wait up to 2 s for
// its port, exit with code 0; other ids: nothing.
void on_tray_menu_event(Application& app, std::string_view item_id);

// Returns true when the close must be prevented (window `main` with the overlay on, which
// is hidden instead). A destroyed window kills the engine process still held.
bool on_window_event(Application& app, std::string_view label, WindowEvent event);

}  // namespace orvia
