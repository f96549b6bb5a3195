// The program's windows: a GTK window holding one WebKit web view each, kept by label.
// Every WindowHost call is safe from any thread (see main_thread.h); the rest is main
// thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/window_fit.h"
#include "core/window_host.h"
#include "config/app_config.h"
#include "platform/source_id.h"

using GtkWidget = struct _GtkWidget;
using WebKitWebView = struct _WebKitWebView;

namespace orvia::platform {

class GtkWindowHost final : public WindowHost {
 public:
  // Returns true when a close request must be prevented.
  using EventHandler = std::function<bool(std::string_view label, WindowEvent event)>;
  // The web process of a window's page has ended; `reason` says how ("crashed", …).
  using WebProcessHandler = std::function<void(std::string_view label, std::string_view reason)>;

  GtkWindowHost(EventHandler on_event, std::function<void()> on_last_window_gone,
                WebProcessHandler on_web_process_gone);
  ~GtkWindowHost() override;
  GtkWindowHost(const GtkWindowHost&) = delete;
  GtkWindowHost& operator=(const GtkWindowHost&) = delete;

  // Creates and shows the window and loads its page (a page of the program's own scheme).
  void create_window(const config::WindowConfig& config, const config::Icon& icon);

  bool window_exists(std::string_view label) override;
  Status navigate(std::string_view label, std::string_view url) override;
  void show(std::string_view label) override;
  void focus(std::string_view label) override;
  void hide(std::string_view label) override;
  void close(std::string_view label) override;
  void flush_page(std::string_view label, std::chrono::milliseconds limit,
                  std::function<void(PageAnswer)> done) override;
  void block_engine_address(std::chrono::milliseconds limit,
                            std::function<void()> in_force) override;

  // Entry points of the windows' GTK signals.
  bool handle_close(const std::string& label);
  void handle_destroyed(const std::string& label);
  void handle_web_process_gone(const std::string& label, std::string_view reason);
  // The window may be on another monitor, its work area or its frame changed: its minimum, and
  // its size where it no longer fits with its frame, follow.
  void fit_to_work_area(const std::string& label);
  // After the first page has loaded: asks the GL renderer when the loop is idle.
  void schedule_renderer_check();
  struct SignalContext;

 private:
  struct Window {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    // The configured minimum, and the one set for the work area the window was last on.
    WindowSize wanted_minimum;
    WindowSize minimum;
  };

  Window* find(std::string_view label);
  // Turns compositing off in every window when OpenGL draws in software.
  void check_renderer();

  // WebKit's compositing on a software rasterizer costs more than it saves; windows draw
  // without it once the renderer is known to be one.
  enum class Compositing { Unknown, On, Off };
  Compositing compositing_ = Compositing::Unknown;
  bool renderer_check_pending_ = false;
  SourceId renderer_check_source_;

  EventHandler on_event_;
  std::function<void()> on_last_window_gone_;
  WebProcessHandler on_web_process_gone_;
  std::map<std::string, Window, std::less<>> windows_;
  // What the windows' signal handlers are given, one for each window made; kept until the host
  // goes, since GTK may still hold a destroyed window's handler data.
  std::vector<std::unique_ptr<SignalContext>> contexts_;
};

// The work area of the monitor `window` is on (before it is shown: the primary monitor, where a
// new window opens), in logical pixels; zero when there is no monitor. Every window's first size
// and minimum are fitted to it.
WindowSize work_area_of(GtkWidget* window);

// What the window manager's frame adds to the window on each axis, in logical pixels; zero
// before the window is shown or without a window manager.
WindowSize frame_of(GtkWidget* window);

// The page of the program's own pages that a window definition names, e.g.
// "orvia://app/index.html".
std::string app_page_url(std::string_view page);

}  // namespace orvia::platform
