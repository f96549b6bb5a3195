// The one thread that owns GTK and WebKit, and the way other threads get work done on it.
#pragma once

#include <functional>

namespace orvia::platform {

// Called on the main thread before the event loop runs, and again when it has ended.
void set_main_loop_running(bool running);

bool on_main_thread();

// Runs `job` on the main thread and waits for it (directly when already there). Returns
// false, without running it, when the event loop is not running or ends before it ran.
bool run_on_main_thread(const std::function<void()>& job);

// Queues `job` to run on the main thread once the events already waiting have been served;
// returns at once. Safe from any thread.
void post_to_main_thread(std::function<void()> job);

// Queues `job` ahead of every waiting event (drawing and input too); returns at once. For what
// must take effect before anything else the main thread does.
void post_ahead_to_main_thread(std::function<void()> job);

}  // namespace orvia::platform
