// The engine boot supervisor: starts the engine, points window `main` at it once its port
// answers, decides from the engine's own output when the boot has succeeded, recovers once
// from a port held by an older instance, and otherwise shows the boot-error page.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/managed_state.h"
#include "core/window_host.h"
#include "engine/engine_output.h"
#include "engine/engine_port.h"
#include "engine/process_events.h"

namespace orvia {

// The application as the supervisor sees it.
struct EngineHost {
  std::string version;  // the application version, part of the shell page address
  ManagedState& state;
  WindowHost& windows;
  ProcessRunner& processes;
  EnginePort& engine;
  Clock& clock;
  // Starts the output task of one engine start (pump_sidecar_output) and returns at once.
  std::function<void(std::shared_ptr<ProcessEventChannel>, std::shared_ptr<EngineOutput>)>
      start_output_task;
};

// The process handle of the engine last started; `on_window_event` takes it out to kill it.
// Once `closed` (the program is ending), a newly started engine is ended at once.
struct EngineProcess {
  std::mutex mutex;
  std::unique_ptr<ChildProcess> handle;
  bool closed = false;
};

// Whether what listens on the engine port is the engine this program started: set by the
// supervisor once it has checked the listening socket's owner, void again when that engine
// has exited. Only then do pages of the engine address count as the engine's, and only then
// may the windows' pages reach the port at all. Safe from any thread.
class EngineTrust {
 public:
  // `changed` runs after each change that may have turned confirmed() over, on the thread that
  // made it and outside the lock; it reads confirmed() for the answer, so changes that race
  // each other still leave it with the last word.
  explicit EngineTrust(std::function<void()> changed = nullptr) : changed_(std::move(changed)) {}

  void confirm(std::shared_ptr<const EngineOutput> output) {
    {
      std::lock_guard lock(mutex_);
      confirmed_ = std::move(output);
    }
    if (changed_) changed_();
  }
  // The engine of `output` has ended.
  void ended(const EngineOutput& output) {
    {
      std::lock_guard lock(mutex_);
      if (confirmed_.get() != &output) return;
    }
    if (changed_) changed_();
  }
  bool confirmed() const {
    std::lock_guard lock(mutex_);
    return confirmed_ && !confirmed_->ended.load();
  }

 private:
  const std::function<void()> changed_;
  mutable std::mutex mutex_;
  std::shared_ptr<const EngineOutput> confirmed_;
};

inline constexpr std::string_view kEngineExecutable = "orvia";

// "http://127.0.0.1:7878/?desktop=1&v={version}"
std::string shell_page_address(std::string_view version);

// True when one line of `tail` holds "component=request", "method=GET" and "desktop=1".
bool tail_shows_shell_request(std::string_view tail);

// Runs to its end on the calling (blocking) thread: success, failure page, or abort. Window
// look-ups and navigations go through app.windows, which hands them to the main thread.
void engine_boot(const EngineHost& app, const std::vector<std::string>& command_line);

}  // namespace orvia
