// How the program is shown, hidden and ended: the tray menu and the window events. Both
// run on the main thread. "Quit orvia" and a close request first let the page in window
// `main` send what it has not saved (up to 2 s, the loop running), then keep the pages off the
// engine port (up to 2 s more), then block the loop while the engine is asked to stop (up to
// about 4.6 s).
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

// How one end of the program goes.
struct EndRequest {
  int code = 0;
  // "Quit orvia", a window's close and a restart: the page may answer that its work is not
  // saved, and the program then keeps running, its window shown, raised and focused with the
  // page's offer to quit anyway. Signals and the page's own exit end whatever the page answers.
  bool page_may_keep = false;
  // A restart: the program starts itself again once it has ended.
  bool relaunch = false;
  // The page's own exit, its answer to an end it kept: a kept restart then still restarts.
  bool answers_kept_end = false;
};

// Lets the page send what it has not saved (up to 2 s), then, unless the page keeps the
// program running: blocks the pages' loads of the engine address, asks the engine to stop,
// waits up to 2 s for its process to end (its port stays held to the exit), end_engine, exits
// with the request's code (after asking for the relaunch, for a restart). While the page is
// waited for, another end changes nothing, except that one the page may not keep makes the
// page's answer not count: a restart asked for then does not turn that end into a restart.
void end_app(Application& app, EndRequest request);

// "Quit orvia": end_app with code 0, which the page may keep from happening.
void quit_app(Application& app);

// Ends the engine for good, however the program ends: asks its process group to stop
// (SIGTERM), waits up to 2 s for the engine to be reaped, then kills what is left of the
// group and waits up to 2 s more. An engine the supervisor starts after this is ended at once.
void end_engine(ManagedState& state);

// Returns true when the close must be prevented: window `main` with the overlay on is hidden
// instead; any other close waits for the page and the engine's stop, then closes the window
// itself. A destroyed window kills the engine process still held.
bool on_window_event(Application& app, std::string_view label, WindowEvent event);

}  // namespace orvia
