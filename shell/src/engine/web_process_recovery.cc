#include "engine/web_process_recovery.h"

#include <chrono>

#include "engine/boot_error_page.h"
#include "log/log.h"

namespace orvia {
namespace {

constexpr auto kRepeatWindow = std::chrono::minutes(1);

}  // namespace

void WebProcessRecovery::terminated(std::string_view label, std::string_view reason) {
  const auto now = clock_.now();
  const auto last = last_reload_.find(label);
  const std::string what =
      "web process of window " + std::string(label) + " " + std::string(reason);
  if (last != last_reload_.end() && now - last->second < kRepeatWindow) {
    log::warn(what + " again within a minute; showing the boot-error page");
    last_reload_.erase(last);
    show_boot_error(windows_, "The orvia page stopped twice within a minute: its web process " +
                                  std::string(reason) + ".");
    return;
  }
  last_reload_.insert_or_assign(std::string(label), now);
  // Where the window would be without the crash: the engine's page once the engine is
  // confirmed (the supervisor shows it), the program's own page before.
  const std::string& page = engine_confirmed_ && engine_confirmed_() ? pages_.engine : pages_.own;
  log::warn(what + "; reloading " + page);
  if (const Status loaded = windows_.navigate(label, page); !loaded)
    log::error("failed to reload the page of window " + std::string(label) + ": " + loaded.error());
}

}  // namespace orvia
