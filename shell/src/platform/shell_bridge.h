// The command bridge in the program's WebKit web views: the bridge script in each view's
// top frame, the script message handler that answers it, the delivery of events, and the
// note of which page the shell itself loaded (its boot-error page counts as one of the
// program's own pages). Main thread only.
#pragma once

#include <string>
#include <string_view>

typedef struct _WebKitWebView WebKitWebView;

namespace orvia {
struct Application;
}

namespace orvia::platform {

// Sets the bridge up for `app`; call once before the first window is created.
void install_command_bridge(Application& app);

// Gives a new web view of window `label` the bridge and the browser-like host behaviour.
// Call before the view loads its first page.
void attach_web_view(WebKitWebView* view, std::string_view label);

// Tells the bridge that the shell itself is about to load `url` into `view`.
void note_shell_navigation(WebKitWebView* view, std::string_view url);

}  // namespace orvia::platform
