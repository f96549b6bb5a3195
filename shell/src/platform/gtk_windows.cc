/*
 * Creates the program's labelled windows, each with one web view, and carries out what the program
 * asks of them by label. GTK and WebKit signals come back through a SignalContext to the host's
 * handle methods, which update the window map and call the callbacks given at construction. A
 * window leaves the map when its widget is destroyed, whoever caused that. The host also decides
 * once whether web views draw with compositing, and applies the answer to present and later
 * windows.
 */
#include "platform/gtk_windows.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "log/log.h"
#include "platform/app_scheme.h"
#include "platform/engine_address_filter.h"
#include "platform/gl_renderer.h"
#include "platform/main_thread.h"
#include "platform/owned.h"
#include "platform/shell_bridge.h"

namespace orvia::platform {

// What the window's signal handlers need; owned by the host, freed when the window is gone.
struct GtkWindowHost::SignalContext {
  // Not owned. The destructor disconnects the handlers that use this context before it destroys
  // the windows.
  GtkWindowHost* host;
  std::string label;
};

// A window not yet realized has no GdkWindow, so the primary monitor is taken, or the first one
// where the display names no primary. Without a monitor the result is an empty size.
WindowSize work_area_of(GtkWidget* window) {
  GdkDisplay* display = gtk_widget_get_display(window);
  GdkWindow* shown = gtk_widget_get_window(window);
  GdkMonitor* monitor = shown ? gdk_display_get_monitor_at_window(display, shown) : nullptr;
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return {};
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return {area.width, area.height};
}

// The frame is what the window manager adds around the content: extents of 970 by 750 around a
// content of 960 by 720 give 10 by 30. An unmapped window has no frame yet and gives an empty
// size.
WindowSize frame_of(GtkWidget* window) {
  GdkWindow* shown = gtk_widget_get_window(window);
  if (!shown || !gtk_widget_get_mapped(window)) return {};
  GdkRectangle frame{};
  gdk_window_get_frame_extents(shown, &frame);
  return {std::max(0, frame.width - gdk_window_get_width(shown)),
          std::max(0, frame.height - gdk_window_get_height(shown))};
}

namespace {

void set_minimum(GtkWidget* window, WindowSize minimum) {
  GdkGeometry hints{};
  hints.min_width = minimum.width;
  hints.min_height = minimum.height;
  // The flag makes GTK read only the two minimum fields; the zeros in the others set no limit.
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* context = static_cast<GtkWindowHost::SignalContext*>(data);
  // TRUE stops GTK's default handling, which would destroy the window. With FALSE that goes ahead,
  // and the "destroy" handler follows.
  return context->host->handle_close(context->label) ? TRUE : FALSE;
}

std::string_view termination_reason(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "was ended by the program";
  }
  // Also covers a reason that the switch does not list.
  return "ended";
}

// Dispatched in the page's top frame before the program ends; the page hands what it still has
// to send to `waitUntil` (web/src/desktop/shellQuit.ts) and the answer waits for all of it. Work
// that resolves to "keep" asks the program to keep running.
constexpr std::string_view kFlushScript = R"JS(
const waits = [];
const event = new Event('orvia-quit');
event.waitUntil = (work) => { waits.push(work); };
window.dispatchEvent(event);
const ended = await Promise.allSettled(waits);
return ended.some((end) => end.status === 'fulfilled' && end.value === 'keep') ? 'keep' : 'quit';
)JS";

// One flush_page call, shared by the script's answer and the time limit: whichever ends first
// calls `done`, and the last of the two to let go of it frees it.
struct PageFlush {
  explicit PageFlush(std::function<void(PageAnswer)> then) : done(std::move(then)) {}
  void finish(PageAnswer answer) {
    // Empty after the first call, so the later of answer and limit does nothing.
    if (!done) return;
    const auto once = std::move(done);
    // A moved-from std::function may still hold something, so it is emptied explicitly, and before
    // the call, in case the callback leads back here.
    done = nullptr;
    once(answer);
  }

  std::function<void(PageAnswer)> done;
  GObjectRef<GCancellable> cancellable{g_cancellable_new()};
  SourceId limit_source;  // holds a share of the flush until it ends
};

// What a GLib callback holds of a flush: one share, dropped with the callback's data.
using FlushShare = std::shared_ptr<PageFlush>;
// Frees the share that the timeout source held, not the flush itself, which lives on while the
// script's callback still has one.
void drop_share(gpointer data) { delete static_cast<FlushShare*>(data); }

void on_flush_answered(GObject* view, GAsyncResult* result, gpointer data) {
  // Takes over the share made for this call. It keeps the flush alive below, even after the
  // limit's source has dropped its own.
  const std::unique_ptr<FlushShare> share(static_cast<FlushShare*>(data));
  PageFlush& flush = **share;
  GErrorHolder error;  // a page that fails or is gone has nothing more to send
  const GObjectRef<JSCValue> value(webkit_web_view_call_async_javascript_function_finish(
      WEBKIT_WEB_VIEW(view), result, error.out()));
  // Only the exact string "keep" changes this. A script error, a cancelled call or a value of
  // another type leaves the answer at Quit.
  PageAnswer answer = PageAnswer::Quit;
  if (value && jsc_value_is_string(value.get())) {
    const GText text(jsc_value_to_string(value.get()));
    if (text && std::string_view(text.get()) == "keep") answer = PageAnswer::Keep;
  }
  // The answer came first: the limit's source goes, and its share with it.
  flush.limit_source.reset();
  flush.finish(answer);
}

gboolean on_flush_limit(gpointer data) {
  PageFlush& flush = **static_cast<FlushShare*>(data);
  // The source ends through the return value below, so its holder is told of that instead of being
  // reset, as it is when the answer comes first.
  flush.limit_source.ended();
  // Comes before the cancel: the cancelled call still reaches on_flush_answered, which then finds
  // the callback already used.
  flush.finish(PageAnswer::Quit);
  g_cancellable_cancel(flush.cancellable.get());
  return G_SOURCE_REMOVE;  // the source's share is dropped with it
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                               gpointer data) {
  auto* context = static_cast<GtkWindowHost::SignalContext*>(data);
  context->host->handle_web_process_gone(context->label, termination_reason(reason));
}

}  // namespace

std::string app_page_url(std::string_view page) {
  return std::string(kAppScheme) + "://" + kAppHost + "/" + std::string(page);
}

// on_event is called without a check and must be set; the other two callbacks may be empty.
GtkWindowHost::GtkWindowHost(EventHandler on_event, std::function<void()> on_last_window_gone,
                             WebProcessHandler on_web_process_gone)
    : on_event_(std::move(on_event)),
      on_last_window_gone_(std::move(on_last_window_gone)),
      on_web_process_gone_(std::move(on_web_process_gone)) {}

GtkWindowHost::~GtkWindowHost() {
  for (auto& [label, window] : windows_) {
    // A window does not record which context is its own, so each one is tried; one that does not
    // match disconnects nothing. This has to come before the destroy, or the "destroy" handler
    // would erase from the map that the outer loop is walking.
    for (const auto& context : contexts_) {
      g_signal_handlers_disconnect_by_data(window.view, context.get());
      g_signal_handlers_disconnect_by_data(window.window, context.get());
    }
    gtk_widget_destroy(window.window);
  }
}

namespace {

constexpr const char* kDriFolder = "/dev/dri";

void draw_without_compositing(WebKitWebView* view) {
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

void on_first_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  // "load-changed" comes several times per load and again for later pages. Disconnecting here
  // makes the check follow the first finished load only.
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(on_first_load_changed),
                                       data);
  static_cast<GtkWindowHost*>(data)->schedule_renderer_check();
}

}  // namespace

void GtkWindowHost::schedule_renderer_check() {
  // Does nothing when a check is already queued or the question is settled.
  if (renderer_check_source_ || compositing_ != Compositing::Unknown) return;
  renderer_check_source_ = SourceId(g_idle_add_full(
      G_PRIORITY_LOW,
      +[](gpointer data) {
        auto* host = static_cast<GtkWindowHost*>(data);
        host->renderer_check_source_.ended();
        host->check_renderer();
        return G_SOURCE_REMOVE;
      },
      this, nullptr));
}

void GtkWindowHost::check_renderer() {
  const std::string renderer = gl_renderer();
  // An empty name means that no context could be made, and it counts as software drawing.
  if (!renderer.empty() && !is_software_renderer(renderer)) {
    compositing_ = Compositing::On;
    return;
  }
  compositing_ = Compositing::Off;
  log::info("web view compositing off: OpenGL renders in software (" +
            (renderer.empty() ? std::string("no OpenGL") : renderer) + ")");
  // Windows that exist already are switched here; later ones read the stored answer in
  // create_window.
  for (auto& [label, window] : windows_) draw_without_compositing(window.view);
}

// Sets up the window in an order that matters: size limits first, then the map entry and signal
// handlers, then the bridge and the address filter, and the page load only after these. The window
// is shown last.
void GtkWindowHost::create_window(const config::WindowConfig& config, const config::Icon& icon) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), config.title.c_str());
  // Neither the first size nor the minimum may exceed the screen's work area.
  const WindowSize area = work_area_of(window);
  const WindowSize first = fit_within({config.width, config.height}, area);
  gtk_window_set_default_size(GTK_WINDOW(window), first.width, first.height);
  // Both the wish and the fitted value are kept in the map, so that fit_to_work_area can start
  // again from the wish when the window moves to a monitor of another size.
  const WindowSize wanted_minimum{config.min_width, config.min_height};
  const WindowSize minimum = fit_within(wanted_minimum, area);
  set_minimum(window, minimum);
  gtk_window_set_resizable(GTK_WINDOW(window), config.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), config.decorations);
  gtk_window_set_deletable(GTK_WINDOW(window), config.closable);
  gtk_window_set_keep_above(GTK_WINDOW(window), config.always_on_top);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), config.skip_taskbar);
  gtk_widget_set_name(window, config.label.c_str());
  // WM_WINDOW_ROLE: what tells the window of a label from the program's others (its tray icon
  // is a window named after the program too).
  gtk_window_set_role(GTK_WINDOW(window), config.label.c_str());

  // The pixbuf borrows the icon's bytes without copying them, and the window keeps a reference to
  // the pixbuf, so the icon must outlive the window. A row takes four bytes per pixel, one each
  // for red, green, blue and alpha.
  const GObjectRef<GdkPixbuf> pixbuf(
      gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, config::Icon::kWidth,
                               config::Icon::kHeight, config::Icon::kWidth * 4, nullptr, nullptr));
  gtk_window_set_icon(GTK_WINDOW(window), pixbuf.get());

  // The web view handles drops itself: files dropped on the window reach the page.
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  // Held through a pointer of its own, so its address stays valid for the signal handlers when
  // more contexts are added.
  SignalContext* context =
      contexts_.emplace_back(std::make_unique<SignalContext>(SignalContext{this, config.label}))
          .get();
  // The handlers below find the window through this entry. A label must not be in use already,
  // since the assignment would replace its entry.
  windows_[config.label] = {window, view, wanted_minimum, minimum};
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), context);
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto* c = static_cast<SignalContext*>(data);
                     c->host->handle_destroyed(c->label);
                   }),
                   context);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), context);
  // Sent when the window is moved or resized, which includes a move to another monitor. FALSE lets
  // GTK go on with its own handling.
  g_signal_connect(window, "configure-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) {
                     auto* c = static_cast<SignalContext*>(data);
                     c->host->fit_to_work_area(c->label);
                     return FALSE;
                   }),
                   context);

  attach_web_view(view, config.label);
  attach_engine_address_filter(view);
  // Settles the question without loading OpenGL where there is no GPU node.
  if (compositing_ == Compositing::Unknown && !has_render_device(kDriFolder)) {
    compositing_ = Compositing::Off;
    log::info("web view compositing off: no GPU render device in " + std::string(kDriFolder));
  }
  if (compositing_ == Compositing::Off) draw_without_compositing(view);
  // With a GPU present the renderer is asked once the first page has loaded: loading the GL
  // driver (Mesa with LLVM) takes about 150 ms that the first paint need not wait for.
  if (compositing_ == Compositing::Unknown && !renderer_check_pending_) {
    // Set with the first such window, so a second one made before the check has run does not
    // connect another handler.
    renderer_check_pending_ = true;
    g_signal_connect(view, "load-changed", G_CALLBACK(on_first_load_changed), this);
  }
  // The load may start later than this call, since it waits for the address filter to be compiled.
  load_first_page(view, app_page_url(config.url));
  if (config.visible) gtk_widget_show_all(window);
  if (config.maximized) gtk_window_maximize(GTK_WINDOW(window));
}

bool GtkWindowHost::handle_close(const std::string& label) {
  // True keeps the window open, by way of on_delete.
  return on_event_(label, WindowEvent::CloseRequested);
}

void GtkWindowHost::handle_destroyed(const std::string& label) {
  // The event goes out while the window is still in the map, so the callback can still look up its
  // label. By the time of the last-window callback the entry is gone.
  on_event_(label, WindowEvent::Destroyed);
  windows_.erase(label);
  // The context stays until the host goes: GTK may still hold the handler's data.
  if (windows_.empty() && on_last_window_gone_) on_last_window_gone_();
}

// Runs on every configure event, also those that its own resize causes. It changes something only
// when the fitted value differs, and this lets the sequence come to rest.
void GtkWindowHost::fit_to_work_area(const std::string& label) {
  Window* window = find(label);
  if (!window) return;
  const WindowSize area = work_area_of(window->window);
  const WindowSize frame = frame_of(window->window);
  const WindowSize minimum = fit_within(window->wanted_minimum, area, frame);
  // The minimum is adjusted before the size, because GTK would not shrink the window below the old
  // minimum.
  if (minimum != window->minimum) {
    window->minimum = minimum;
    set_minimum(window->window, minimum);
  }
  // Until the window manager has framed the window its size could not count the frame.
  WindowSize size;
  gtk_window_get_size(GTK_WINDOW(window->window), &size.width, &size.height);
  if (const WindowSize fitted = fit_within(size, area, frame); fitted != size)
    gtk_window_resize(GTK_WINDOW(window->window), fitted.width, fitted.height);
}

void GtkWindowHost::handle_web_process_gone(const std::string& label, std::string_view reason) {
  if (on_web_process_gone_) on_web_process_gone_(label, reason);
}

// The pointer goes into the map and holds only until the window's entry is erased, so it is not to
// be kept beyond the current step on the main thread.
GtkWindowHost::Window* GtkWindowHost::find(std::string_view label) {
  const auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : &found->second;
}

bool GtkWindowHost::window_exists(std::string_view label) {
  // The lambda writes to a local that is read right after, so the call has to be finished by then.
  // False remains if the lambda never runs.
  bool exists = false;
  run_on_main_thread([&] { exists = find(label) != nullptr; });
  return exists;
}

Status GtkWindowHost::navigate(std::string_view label, std::string_view url) {
  // Stays as the answer when the main thread no longer takes work; otherwise the lambda overwrites
  // it with its own result.
  Status status = Error{"the event loop has ended"};
  run_on_main_thread([&] {
    Window* window = find(label);
    if (!window) {
      status = Error{"window " + std::string(label) + " not found"};
      return;
    }
    // Noted before the load begins, so the address is known by the time the load sends its first
    // signals.
    note_shell_navigation(window->view, url);
    // The copy gives WebKit the terminating null that a string_view need not have.
    webkit_web_view_load_uri(window->view, std::string(url).c_str());
    status = Status::success();
  });
  return status;
}

void GtkWindowHost::show(std::string_view label) {
  run_on_main_thread([&] {
    if (Window* window = find(label)) gtk_widget_show(window->window);
  });
}

void GtkWindowHost::focus(std::string_view label) {
  run_on_main_thread([&] {
    if (Window* window = find(label)) gtk_window_present(GTK_WINDOW(window->window));
  });
}

void GtkWindowHost::hide(std::string_view label) {
  run_on_main_thread([&] {
    // The window and its page live on, unlike in close.
    if (Window* window = find(label)) gtk_widget_hide(window->window);
  });
}

void GtkWindowHost::close(std::string_view label) {
  run_on_main_thread([&] {
    // Destroying sends no "delete-event", so CloseRequested is not raised and the callback cannot
    // keep the window open; only Destroyed follows.
    if (Window* window = find(label)) gtk_widget_destroy(window->window);
  });
}

// Unlike the methods above it does not switch threads, so it must be called on the main thread.
// Without such a window `done` runs before this returns.
void GtkWindowHost::flush_page(std::string_view label, std::chrono::milliseconds limit,
                               std::function<void(PageAnswer)> done) {
  Window* window = find(label);
  if (!window) {
    done(PageAnswer::Quit);
    return;
  }
  const auto flush = std::make_shared<PageFlush>(std::move(done));
  // The limit and the script call each get a share of their own, and each frees it in its own way:
  // the source through drop_share, the call in on_flush_answered.
  flush->limit_source =
      SourceId(g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(limit.count()),
                                  on_flush_limit, new FlushShare(flush), drop_share));
  webkit_web_view_call_async_javascript_function(
      window->view, kFlushScript.data(), static_cast<gssize>(kFlushScript.size()), nullptr, nullptr,
      nullptr, flush->cancellable.get(), on_flush_answered, new FlushShare(flush));
}

// Reaches beyond this host's windows: the filter also covers the views of document windows. It
// cannot be lifted again.
void GtkWindowHost::block_engine_address(std::chrono::milliseconds limit,
                                         std::function<void()> in_force) {
  block_engine_address_to_the_end(limit, std::move(in_force));
}

}  // namespace orvia::platform
