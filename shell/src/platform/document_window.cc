/*
 * Opens a separate window for a document that a page opens with window.open, and keeps that window
 * on its document. open_document_window makes the view and connects its signals, but no window
 * exists until WebKit reports the view ready; on_ready_to_show then builds one around it.
 * Navigation and window.open requests both pass through document_window_navigation, whose verdict
 * decides whether an address goes to the browser. Destroying the window, by key or by the page's
 * own close, takes the view with it.
 */
#include "platform/document_window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "log/log.h"
#include "core/window_fit.h"
#include "platform/desktop_notifications.h"
#include "platform/engine_address_filter.h"
#include "platform/gtk_windows.h"
#include "platform/navigation_rules.h"
#include "platform/web_view_behaviour.h"

namespace orvia::platform {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 720;
constexpr const char* kUntitled = "orvia document";

gboolean on_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                   gpointer) {
  // A response decision is no navigation decision, so the cast below would not fit it. FALSE
  // leaves it to WebKit's default handling.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const NavigationAction read = read_navigation_action(action);
  const NavigationVerdict verdict = document_window_navigation(read);
  // A new window never opens here either.
  if (verdict == NavigationVerdict::Allow && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  if (verdict == NavigationVerdict::ToBrowser) open_in_browser(std::string(read.address));
  // Reached for each verdict that keeps the view where it is, also after the address went to the
  // browser. TRUE tells WebKit that the decision has been made here.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// window.open inside the document: web addresses go to the browser, nothing opens here.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  const NavigationAction read = read_navigation_action(action);
  if (document_window_navigation(read) == NavigationVerdict::ToBrowser)
    open_in_browser(std::string(read.address));
  return nullptr;
}

gboolean on_key_press(GtkWidget* window, GdkEventKey* event, gpointer) {
  // The mask drops Caps Lock and Num Lock from the state, so they do not spoil the shortcut. The
  // comparison is exact: Ctrl+Shift+W leaves two bits set and does not match. Caps Lock turns the
  // key value into W, hence both letters below.
  const bool control = (event->state & gtk_accelerator_get_default_mod_mask()) == GDK_CONTROL_MASK;
  if (control && (event->keyval == GDK_KEY_w || event->keyval == GDK_KEY_W)) {
    gtk_widget_destroy(window);
    return TRUE;
  }
  return FALSE;
}

// Runs on each title change, and once by hand from on_ready_to_show, which passes no GParamSpec;
// it must therefore stay unused.
void on_title(WebKitWebView* view, GParamSpec*, gpointer window) {
  const char* title = webkit_web_view_get_title(view);
  gtk_window_set_title(GTK_WINDOW(window), title && *title ? title : kUntitled);
}

// window.close() from the document.
void on_close(WebKitWebView* view, gpointer) {
  // Before on_ready_to_show has put the view in a window, its toplevel is the view itself, which
  // is no GtkWindow, and nothing is destroyed.
  if (GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view)); GTK_IS_WINDOW(window))
    gtk_widget_destroy(window);
}

void on_ready_to_show(WebKitWebView* view, gpointer) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window, "document");
  const WindowSize first = fit_within({kWidth, kHeight}, work_area_of(window));
  gtk_window_set_default_size(GTK_WINDOW(window), first.width, first.height);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // The title may have been set before the window existed, and no notify signal would come for it
  // again.
  on_title(view, nullptr, window);
  // Tied to the window's life: the handler gets the window as its data and must not run once that
  // is gone.
  g_signal_connect_object(view, "notify::title", G_CALLBACK(on_title), window,
                          static_cast<GConnectFlags>(0));
  g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), nullptr);
  gtk_widget_show_all(window);
  log::info("document window opened");
}

}  // namespace

GtkWidget* open_document_window(WebKitWebView* opener) {
  // The handlers below are connected before the view is handed back, because WebKit starts the
  // document's load only after its "create" signal has been answered.
  GtkWidget* view = webkit_web_view_new_with_related_view(opener);
  attach_engine_address_filter(WEBKIT_WEB_VIEW(view));
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "ready-to-show", G_CALLBACK(on_ready_to_show), nullptr);
  g_signal_connect(view, "close", G_CALLBACK(on_close), nullptr);
  show_notifications_on_the_desktop(WEBKIT_WEB_VIEW(view));
  return view;
}

}  // namespace orvia::platform
