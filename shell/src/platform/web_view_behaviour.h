// What a browser gives its pages for free and the program's web views must provide:
// links and new windows to http(s) addresses open in the user's browser (other schemes
// never leave the program); downloads are saved to the user's download folder under the
// name they suggest; notifications are allowed for the program's own pages and the
// engine's and shown on the desktop; clipboard writes from a user action. Main thread only.
#pragma once

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace orvia::platform {

// Tells whether the view shows a page the shell itself loaded (its boot-error page).
using ShellLoadedPage = bool (*)(WebKitWebView* view);

// Downloads and notification permissions of the context; call once.
void install_web_context_behaviour(WebKitWebContext* context);

// Links, new windows, permission requests and clipboard access of one view.
void attach_web_view_behaviour(WebKitWebView* view, ShellLoadedPage shell_loaded_page);

}  // namespace orvia::platform
