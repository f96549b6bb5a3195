// The command bridge in the program's WebKit web views: the bridge script in each view's
// top frame, the script message handler that answers it, the delivery of events, and the
// note of which page the shell itself loaded (its boot-error page counts as one of the
// program's own pages). Main thread only.
#pragma once

#include <string>
#include <string_view>

using WebKitWebView = struct _WebKitWebView;

namespace orvia::bridge {
class CommandBridge;
class EventHub;
}  // namespace orvia::bridge

namespace orvia::platform {

// The listeners of the views' pages and the delivery of events to them.
bridge::EventHub& bridge_events();

// The web view library's version, "2.50.6".
std::string web_view_version();

// Sets the bridge up: every page's invocation goes to `commands`. Call once before the
// first window is created; `commands` must live as long as the process.
void install_command_bridge(const bridge::CommandBridge& commands);

// Gives a new web view of window `label` the bridge and the browser-like host behaviour.
// Call before the view loads its first page.
void attach_web_view(WebKitWebView* view, std::string_view label);

// Tells the bridge that the shell itself is about to load `url` into `view`.
void note_shell_navigation(WebKitWebView* view, std::string_view url);

// True when `url` is the address the shell itself last asked `view` to load.
bool is_shell_navigation(WebKitWebView* view, std::string_view url);

// The label of the view's window; empty for a view the bridge does not know.
std::string view_label(WebKitWebView* view);

// True while what listens on the engine port is the engine this program started.
bool engine_confirmed();

}  // namespace orvia::platform
