// The GTK event loop of the main thread and the folders the platform reports.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace orvia::platform {

class EventLoop {
 public:
  // Initialises GTK and registers the program's own URI scheme; fatal without a display.
  EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Runs `on_start` once the loop has started, then serves events until quit; returns the
  // exit code given to quit.
  int run(std::function<void()> on_start);
  // Ends the loop (main thread).
  void quit(int code);
  // Runs `handler` on the main thread when SIGTERM, SIGINT or SIGHUP arrives.
  void on_end_signal(std::function<void()> handler);

 private:
  std::function<void()> on_start_;
  std::function<void()> on_end_signal_;
  int exit_code_ = 0;
};

// $XDG_DATA_HOME/{identifier} (default ~/.local/share/{identifier}); nullopt when the
// platform reports no data folder.
std::optional<std::filesystem::path> app_data_dir(std::string_view identifier);

}  // namespace orvia::platform
