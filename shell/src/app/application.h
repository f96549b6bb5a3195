// The application object every handler receives: the packaged context, the managed state,
// the folders the platform reports and the outside facilities, each behind an interface so
// that the handlers and the supervisor can run against fakes.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "config/app_config.h"
#include "core/clock.h"
#include "core/managed_state.h"
#include "core/window_host.h"
#include "engine/engine_boot.h"

namespace orvia {

struct AppPaths {
  std::optional<std::filesystem::path> app_data_dir;    // $XDG_DATA_HOME/dev.orvia
  std::optional<std::filesystem::path> resource_dir;    // the build's resource folder
  std::optional<std::filesystem::path> executable_dir;  // folder of the running program
};

struct Application {
  const config::AppContext& context;
  AppPaths paths;
  ManagedState state;

  WindowHost& windows;
  TrayHost& tray;
  ProcessRunner& processes;
  // The only way to the engine port and its holder (see engine_port.h).
  EnginePort& engine;
  Clock& clock;

  // True while the program waits for the page (and then the pages' block) before it stops the
  // engine; whether the page's answer may still keep it running (no end that must happen has
  // been asked for meanwhile). Main thread only.
  bool ending = false;
  bool end_may_be_kept = false;
  // The end the page kept last was a restart: the page's own exit that answers it (the offer's
  // quit anyway) restarts too.
  bool kept_end_relaunches = false;

  // Ends the event loop; the program then exits with `code`. Main thread only.
  std::function<void(int code)> exit;
  // Has the program start itself again once it has ended; called just before `exit`.
  std::function<void()> relaunch_after_exit;
  // Runs a blocking job on a thread of its own and returns at once.
  std::function<void(std::function<void()>)> spawn_blocking;
  // Starts the output task of one engine start (pump_sidecar_output) and returns at once.
  std::function<void(std::shared_ptr<ProcessEventChannel>, std::shared_ptr<EngineOutput>)>
      start_output_task;

  // The part the engine supervisor works with.
  EngineHost engine_host() {
    return {context.identity.version, state, windows, processes, engine, clock, start_output_task};
  }
};

}  // namespace orvia
