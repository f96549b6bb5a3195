// Restarting the program: the request ends the event loop; once the loop has ended and the
// clean-up has run, `relaunch_if_requested` starts the program again in place of this one.
#pragma once

namespace orvia::platform {

// Marks the restart; the caller then ends the event loop.
void request_relaunch();

// Replaces the process with a fresh start of the same program and command line when a
// restart was requested; returns only when none was, or when starting again failed.
void relaunch_if_requested();

}  // namespace orvia::platform
