// While the program has not confirmed that the engine port's listener is the engine it started
// (before the boot confirms it, and from the moment that engine is seen gone), no page of its
// windows reaches the port: a content filter of the web views refuses every load of an address
// on port 7878, documents, fetches, event streams and sockets alike, before its request leaves.
// The page stays as it is, its unsaved work with it. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <string>

using WebKitUserContentManager = struct _WebKitUserContentManager;
using WebKitWebView = struct _WebKitWebView;

namespace orvia::platform {

// Compiles the filter (it takes a moment, on the main loop). Call once, before any window.
void prepare_engine_address_filter();

// A window's first page: loaded once the filter is in place (at once when it is), unless the view
// has been given another page meanwhile (the boot-error page). A filter that cannot be compiled
// is logged, and the page loads without it.
void load_first_page(WebKitWebView* view, std::string uri);

// A new web view: its content manager gets the filter while the engine is not confirmed, and the
// view counts among those the filter must reach.
void attach_engine_address_filter(WebKitWebView* view);

// Lifts the filter once the engine is confirmed and puts it back when it is not; a change from
// confirmed to not tells the pages with the event "engine-stopped". While not confirmed,
// `blocked` runs once the filter is in force in the web process of every view, on the main
// thread; never when the filter could not be compiled.
// Once the program has blocked the engine address to its end, nothing (the filter stays on).
void engine_confirmation_changed(bool confirmed, std::function<void()> blocked);

// The program is ending: puts the filter on for good, the pages told nothing. `in_force` runs
// once, on the main thread: when the filter is in force in the web process of every view, at
// once when it could not be compiled, or after `limit` (a web process that does not answer).
void block_engine_address_to_the_end(std::chrono::milliseconds limit,
                                     std::function<void()> in_force);

}  // namespace orvia::platform
