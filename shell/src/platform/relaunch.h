// Restarting the program: the request ends the event loop; once the loop has ended and the
// clean-up has run, `relaunch_if_requested` starts the program again in place of this one.
#pragma once

namespace orvia::platform {

// Notes the path this program was started from (its first argument, made absolute, or found
// on PATH), which a restart runs: after an update replaced the program file, that is the
// new program. Call once at start, before the working folder can change.
void remember_start_path();

// Ends and reaps every child of this process that is still there (the web view's helper
// processes; the engine has been ended already).
void end_children();

// Marks the restart; the caller then ends the event loop.
void request_relaunch();

// Replaces the process with a fresh start of the program at the start path, with the same
// command line, when a restart was requested: every child still running is ended and
// reaped first, so the new start inherits no zombies. Returns only when no restart was
// requested, or when starting again failed.
void relaunch_if_requested();

}  // namespace orvia::platform
