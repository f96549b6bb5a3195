#include "platform/event_loop.h"

#include <glib-unix.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <csignal>
#include <webkit2/webkit2.h>

#include "core/fatal.h"
#include "platform/app_scheme.h"
#include "platform/main_thread.h"

namespace orvia::platform {

namespace {

// GLib ends the program (SIGTERM) when the shared session-bus connection closes, as the bus
// does to a program whose message it refuses. The tray, the credential store and the
// notifications share that connection; held here for the whole run, it stays the one they get.
void keep_running_when_the_session_bus_closes() {
  static GDBusConnection* const bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus) g_dbus_connection_set_exit_on_close(bus, FALSE);
}

}  // namespace

EventLoop::EventLoop() {
  if (!gtk_init_check(nullptr, nullptr))
    fatal("error while running orvia application: cannot open display");
  keep_running_when_the_session_bus_closes();
  register_app_scheme(webkit_web_context_get_default());
}

int EventLoop::run(std::function<void()> on_start) {
  on_start_ = std::move(on_start);
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        static_cast<EventLoop*>(data)->on_start_();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
  set_main_loop_running(true);
  gtk_main();
  set_main_loop_running(false);
  return exit_code_;
}

void EventLoop::on_end_signal(std::function<void()> handler) {
  on_end_signal_ = std::move(handler);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    g_unix_signal_add(
        signal,
        [](gpointer data) -> gboolean {
          auto* loop = static_cast<EventLoop*>(data);
          if (loop->on_end_signal_) loop->on_end_signal_();
          return G_SOURCE_CONTINUE;
        },
        this);
}

void EventLoop::quit(int code) {
  exit_code_ = code;
  if (gtk_main_level() > 0) gtk_main_quit();
}

std::optional<std::filesystem::path> app_data_dir(std::string_view identifier) {
  const char* data = g_get_user_data_dir();
  if (!data || !*data) return std::nullopt;
  return std::filesystem::path(data) / std::string(identifier);
}

}  // namespace orvia::platform
