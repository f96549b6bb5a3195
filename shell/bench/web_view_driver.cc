// A page in the program's web view, driven from outside: the web benchmarks run their cases in
// WebKitGTK the way they run them in Chromium. The view is set up as the program sets up its
// windows (compositing off where OpenGL draws in software) and shown in a window of the given
// size, so layout and animation frames happen as they do for a user.
//
// Protocol, one line each way: once the page has loaded the driver prints "loaded <engine>".
// Every line read from standard input is a base64-encoded function body (it may await); it runs
// in the page and the driver prints "ok <the string it returned>" or "error <message>". The
// driver ends when standard input closes.
//
// Run inside a display: scripts/desktop-session orvia_web_view_driver URL [WIDTH HEIGHT]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gl_renderer.h"
#include "platform/owned.h"

namespace {

using orvia::platform::GText;

struct Driver {
  WebKitWebView* view = nullptr;
  std::string engine;
  bool loaded = false;
};

void reply(const char* status, const char* text) {
  std::printf("%s %s\n", status, text);
  std::fflush(stdout);
}

void on_called(GObject* source, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                          result, &error);
  if (!value) {
    reply("error", error->message);
    g_error_free(error);
    return;
  }
  const GText text(jsc_value_to_string(value));
  g_object_unref(value);
  // A string holding a line end would break the protocol; the caller returns JSON.
  reply("ok", text.get());
}

gboolean on_input(GIOChannel* channel, GIOCondition, gpointer data) {
  auto* driver = static_cast<Driver*>(data);
  gchar* line = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  const GIOStatus status = g_io_channel_read_line(channel, &line, &length, nullptr, &error);
  if (status == G_IO_STATUS_AGAIN) return G_SOURCE_CONTINUE;
  if (status != G_IO_STATUS_NORMAL) {
    if (error) {
      std::fprintf(stderr, "web view driver: %s\n", error->message);
      g_error_free(error);
    }
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  const GText encoded(line);
  gsize size = 0;
  const GText body(reinterpret_cast<gchar*>(g_base64_decode(encoded.get(), &size)));
  const std::string script(body.get(), size);
  webkit_web_view_call_async_javascript_function(driver->view, script.c_str(), -1, nullptr, nullptr,
                                                 nullptr, nullptr, on_called, nullptr);
  return G_SOURCE_CONTINUE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* driver = static_cast<Driver*>(data);
  if (event != WEBKIT_LOAD_FINISHED || driver->loaded) return;
  driver->loaded = true;
  reply("loaded", driver->engine.c_str());
  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_input, data);
  g_io_channel_unref(input);
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer) {
  std::fprintf(stderr, "web view driver: %s did not load: %s\n", uri, error->message);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: orvia_web_view_driver URL [WIDTH HEIGHT]\n");
    return 2;
  }
  const int width = argc == 4 ? std::atoi(argv[2]) : 1200;
  const int height = argc == 4 ? std::atoi(argv[3]) : 900;

  Driver driver;
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  driver.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
  const std::string renderer = orvia::platform::gl_renderer();
  const bool software = renderer.empty() || orvia::platform::is_software_renderer(renderer);
  if (software)
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(driver.view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  driver.engine = "WebKitGTK " + std::to_string(webkit_get_major_version()) + "." +
                  std::to_string(webkit_get_minor_version()) + "." +
                  std::to_string(webkit_get_micro_version()) +
                  (software ? ", compositing off" : ", compositing on");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(driver.view));
  g_signal_connect(driver.view, "load-changed", G_CALLBACK(on_load_changed), &driver);
  g_signal_connect(driver.view, "load-failed", G_CALLBACK(on_load_failed), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(driver.view, argv[1]);
  gtk_main();
  gtk_widget_destroy(window);
  g_object_unref(context);
  return 0;
}
