// Window operations by label. The real host (platform/) carries every call out on the main
// thread: called from another thread it posts the work to the event loop and waits for the
// answer, so every method is safe from any thread.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace orvia {

namespace config {
struct Icon;
}

enum class WindowEvent { CloseRequested, Destroyed, Other };

// The page's answer when the program is about to end: end, or keep running (its work is not
// saved and the user is asked in the page).
enum class PageAnswer { Quit, Keep };

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual bool window_exists(std::string_view label) = 0;
  // Loads `url` into the window's web view.
  virtual Status navigate(std::string_view label, std::string_view url) = 0;
  // Failures of these three are of no interest to any caller and so are not reported.
  virtual void show(std::string_view label) = 0;
  virtual void focus(std::string_view label) = 0;
  virtual void hide(std::string_view label) = 0;
  // Destroys the window.
  virtual void close(std::string_view label) = 0;
  // Lets the page in the window's top frame finish what it must send before the program ends
  // (its unsaved writes to the engine). `done` runs once, on the main thread, with the page's
  // answer; after `limit`, or at once when there is no such window, with Quit. Main thread only.
  virtual void flush_page(std::string_view label, std::chrono::milliseconds limit,
                          std::function<void(PageAnswer)> done) = 0;
  // The program is ending: no page of any window loads the engine's address any more, as when
  // the engine is gone, and nothing lifts that again. `in_force` runs once, on the main thread,
  // when that holds in every web process, or after `limit`. Main thread only.
  virtual void block_engine_address(std::chrono::milliseconds limit,
                                    std::function<void()> in_force) = 0;
};

struct TrayMenuItem {
  std::string id;  // empty for a separator
  std::string text;
};

struct TrayDefinition {
  std::string id;
  std::string tooltip;
  const config::Icon* icon = nullptr;
  std::vector<TrayMenuItem> menu;
  std::function<void(std::string_view item_id)> on_menu_event;
};

class TrayHost {
 public:
  virtual ~TrayHost() = default;
  // Builds the tray icon with its menu.
  virtual Status create_tray(TrayDefinition definition) = 0;
};

}  // namespace orvia
