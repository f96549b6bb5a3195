// A window of its own for a document that a page of window main opens with window.open (an
// object URL of the program's or the engine's page: a session note, a report's wrapper
// page). It shares the opener's web process and scripts, as WebKit requires of a window.open
// view, but has no command bridge (the bridge script leaves object-URL documents alone); it
// never navigates away from its document (web addresses go to the browser) and closes with
// Ctrl+W or its close button; closing it ends nothing else. Main thread only.
#pragma once

using GtkWidget = struct _GtkWidget;
using WebKitWebView = struct _WebKitWebView;

namespace orvia::platform {

// The web view to answer WebKit's "create" with; its window appears once the view is ready
// to show.
GtkWidget* open_document_window(WebKitWebView* opener);

}  // namespace orvia::platform
