// What a browser gives its pages for free and the program's web views must provide:
// links and new windows to http(s) addresses open in the user's browser (other schemes
// never leave the program), and window main never loads another site (see
// main_window_navigation); an object URL of the program's or the engine's page that
// window.open asks for opens in a document window; downloads are saved to the user's download
// folder under the name they suggest; notifications are allowed for the program's own pages and the
// engine's and shown on the desktop; clipboard writes from a user action. Main thread only.
#pragma once

#include <string>

#include "platform/navigation_rules.h"

using WebKitWebContext = struct _WebKitWebContext;
using WebKitWebView = struct _WebKitWebView;
using WebKitNavigationAction = struct _WebKitNavigationAction;

namespace orvia::platform {

// Tells whether the view shows a page the shell itself loaded (its boot-error page).
using ShellLoadedPage = bool (*)(WebKitWebView* view);

// Downloads and notification permissions of the context; call once.
void install_web_context_behaviour(WebKitWebContext* context);

// Links, new windows, permission requests and clipboard access of one view.
void attach_web_view_behaviour(WebKitWebView* view, ShellLoadedPage shell_loaded_page);

// Hands `address` to the desktop's default application (a web address: the user's browser);
// a failure is logged.
void open_in_browser(const std::string& address);

// The address of a navigation and whether the user asked for it (a link click or another
// gesture) with a GET; the address lives as long as `action`.
NavigationAction read_navigation_action(WebKitNavigationAction* action);

}  // namespace orvia::platform
