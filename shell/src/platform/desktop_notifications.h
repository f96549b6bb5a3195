// Shows the notifications of a web view's pages on the desktop, through the desktop's
// notification service on the session bus (org.freedesktop.Notifications), instead of
// WebKit's own path, which drops a notification that comes before its connection to the
// service is ready. A notification with the tag of one still shown replaces it; one that
// the page closes leaves the desktop; a notification the service does not take is logged.
// Title and body are cut to a few KB, and the body goes as plain text (notification_text.h).
// Main thread only.
#pragma once

using WebKitWebView = struct _WebKitWebView;

namespace orvia::platform {

void show_notifications_on_the_desktop(WebKitWebView* view);

}  // namespace orvia::platform
