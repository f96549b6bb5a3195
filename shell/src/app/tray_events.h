// How the program is shown, hidden and ended: the tray menu and the window events. Both
// run on the main thread. "Quit orvia" and a close request first let the page in window
// `main` send what it has not saved (up to 2 s, the loop running), then block the loop while
// the engine is asked to stop (up to about 4.6 s).
#pragma once

#include <string_view>

#include "core/managed_state.h"
#include "core/window_host.h"

namespace orvia {

struct Application;

// `show`: show_main_window; `quit`: quit_app; other ids: nothing.
void on_tray_menu_event(Application& app, std::string_view item_id);

// Shows window `main` (hidden in the tray or not) and gives it the focus; also what a second
// start of the program asks for.
void show_main_window(Application& app);

// "Quit orvia" (also on SIGTERM, SIGINT and SIGHUP, a restart and the page's exit): let the
// page send what it has not saved, ask the engine to stop, wait up to 2 s for its port,
// end_engine, exit with `code`. While the page is waited for, another end does nothing.
void quit_app(Application& app, int code = 0);

// Ends the engine for good, however the program ends: asks its process group to stop
// (SIGTERM), waits up to 2 s for the engine to be reaped, then kills what is left of the
// group and waits up to 2 s more. An engine the supervisor starts after this is ended at once.
void end_engine(ManagedState& state);

// Returns true when the close must be prevented: window `main` with the overlay on is hidden
// instead; any other close waits for the page and the engine's stop, then closes the window
// itself. A destroyed window kills the engine process still held.
bool on_window_event(Application& app, std::string_view label, WindowEvent event);

}  // namespace orvia
