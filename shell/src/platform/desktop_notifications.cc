#include "platform/desktop_notifications.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <map>
#include <string>

#include "log/log.h"
#include "notifications/notification_text.h"
#include "platform/owned.h"

namespace orvia::platform {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// One thing to tell the service: show a page's notification, or take it off the desktop.
struct Step {
  bool show = true;
  guint64 notification = 0;  // WebKit's id of the page's notification
  std::string tag;
  std::string title;
  std::string body;
};

// The steps go to the service one after the other, so that a replacement knows the desktop's
// id of the notification it replaces, and a close the id of the one it closes.
struct Desktop {
  GObjectRef<GDBusConnection> bus;
  bool bus_requested = false;
  // Asked of the service once, before the first notification goes to it.
  bool capabilities_known = false;
  bool reads_markup = true;  // until the service says otherwise
  bool busy = false;         // the front step, or the question of capabilities, is with the service
  std::deque<Step> steps;
  std::map<guint64, guint32> shown;       // page notification → the desktop's id for it
  std::map<std::string, guint64> tagged;  // tag → the page notification shown with it
};

Desktop& desktop() {
  static auto* const the = new Desktop();  // GLib callbacks refer to it until the end
  return *the;
}

void send_next();

void finish_step() {
  Desktop& d = desktop();
  d.steps.pop_front();
  d.busy = false;
  send_next();
}

std::string error_text(GError* error) {
  if (!error) return "unknown error";
  g_dbus_error_strip_remote_error(error);
  return log::one_line(error->message);
}

void on_notified(GObject* source, GAsyncResult* result, gpointer) {
  Desktop& d = desktop();
  const Step& step = d.steps.front();
  GErrorHolder error;
  const GVariantRef reply(
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
  if (reply) {
    guint32 id = 0;
    g_variant_get(reply.get(), "(u)", &id);
    if (!step.tag.empty()) {
      // The one it replaced is no longer on the desktop.
      if (auto old = d.tagged.find(step.tag); old != d.tagged.end()) d.shown.erase(old->second);
      d.tagged[step.tag] = step.notification;
    }
    d.shown[step.notification] = id;
  } else {
    log::warn("notification not shown: " + error_text(error.get()));
  }
  finish_step();
}

void on_withdrawn(GObject* source, GAsyncResult* result, gpointer) {
  GErrorHolder error;
  const GVariantRef reply(
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
  if (!reply) log::warn("notification not withdrawn: " + error_text(error.get()));
  finish_step();
}

void send_show(Desktop& d, const Step& step) {
  guint32 replaces = 0;
  if (auto old = d.tagged.find(step.tag); !step.tag.empty() && old != d.tagged.end())
    if (auto id = d.shown.find(old->second); id != d.shown.end()) replaces = id->second;
  // No actions, no hints; the desktop's own time-out.
  g_dbus_connection_call(
      d.bus.get(), kService, kPath, kInterface, "Notify",
      g_variant_new("(susssasa{sv}i)", "orvia", replaces, "", step.title.c_str(),
                    notification_body(step.body, d.reads_markup).c_str(), nullptr, nullptr, -1),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_notified, nullptr);
}

void send_withdraw(Desktop& d, const Step& step) {
  const auto id = d.shown.find(step.notification);
  if (id == d.shown.end()) {  // never shown, or replaced by a later one
    finish_step();
    return;
  }
  const guint32 desktop_id = id->second;
  d.shown.erase(id);
  if (auto tag = d.tagged.find(step.tag); tag != d.tagged.end() && tag->second == step.notification)
    d.tagged.erase(tag);
  g_dbus_connection_call(d.bus.get(), kService, kPath, kInterface, "CloseNotification",
                         g_variant_new("(u)", desktop_id), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                         nullptr, on_withdrawn, nullptr);
}

void on_capabilities(GObject* source, GAsyncResult* result, gpointer) {
  Desktop& d = desktop();
  GErrorHolder error;
  const GVariantRef reply(
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
  d.capabilities_known = true;
  d.busy = false;
  if (reply) {
    GVariantIterHolder capabilities;
    g_variant_get(reply.get(), "(as)", capabilities.out());
    const char* capability = nullptr;
    d.reads_markup = false;
    while (g_variant_iter_next(capabilities.get(), "&s", &capability))
      if (std::string_view(capability) == "body-markup") d.reads_markup = true;
  }
  send_next();
}

void on_bus(GObject*, GAsyncResult* result, gpointer) {
  Desktop& d = desktop();
  GErrorHolder error;
  d.bus.reset(g_bus_get_finish(result, error.out()));
  d.bus_requested = false;
  if (!d.bus) {
    // Nothing reaches the desktop; the next notification asks for the bus again.
    const std::string why = error_text(error.get());
    for (const Step& step : d.steps)
      if (step.show) log::warn("notification not shown: " + why);
    d.steps.clear();
    return;
  }
  send_next();
}

void send_next() {
  Desktop& d = desktop();
  if (d.busy || d.steps.empty()) return;
  if (d.bus && g_dbus_connection_is_closed(d.bus.get())) {
    d.bus.reset();
    d.capabilities_known = false;
  }
  if (!d.bus) {
    if (!d.bus_requested) {
      d.bus_requested = true;
      g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_bus, nullptr);
    }
    return;
  }
  d.busy = true;
  if (!d.capabilities_known) {
    g_dbus_connection_call(d.bus.get(), kService, kPath, kInterface, "GetCapabilities", nullptr,
                           G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           on_capabilities, nullptr);
    return;
  }
  const Step& step = d.steps.front();
  if (step.show)
    send_show(d, step);
  else
    send_withdraw(d, step);
}

std::string_view text(const char* value) { return value ? value : ""; }

void on_closed(WebKitNotification* notification, gpointer) {
  desktop().steps.push_back({false, webkit_notification_get_id(notification),
                             std::string(text(webkit_notification_get_tag(notification))), "", ""});
  send_next();
}

gboolean on_show_notification(WebKitWebView*, WebKitNotification* notification, gpointer) {
  g_signal_connect(notification, "closed", G_CALLBACK(on_closed), nullptr);
  desktop().steps.push_back({true, webkit_notification_get_id(notification),
                             std::string(text(webkit_notification_get_tag(notification))),
                             notification_text(text(webkit_notification_get_title(notification))),
                             notification_text(text(webkit_notification_get_body(notification)))});
  send_next();
  return TRUE;  // WebKit's own path stays out
}

}  // namespace

void show_notifications_on_the_desktop(WebKitWebView* view) {
  g_signal_connect(view, "show-notification", G_CALLBACK(on_show_notification), nullptr);
}

}  // namespace orvia::platform
