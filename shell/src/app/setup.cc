/*
 * Prepares the program in one pass: the log first, so that the later steps can write to it, then
 * the workspace, the helper executables, the supervisor's job, the shared records and last the
 * tray. The engine's arguments are built on the calling thread and moved into a job, so the event
 * loop need not wait for the engine. A missing data folder or icon ends the process, while a tray
 * failure goes back to the caller.
 */
#include "app/setup.h"

#include <system_error>

#include "app/application.h"
#include "core/overlay_flag.h"
#include "core/fatal.h"
#include "app/sidecar_lookup.h"
#include "app/tray_events.h"
#include "capture/capture_session.h"
#include "engine/engine_boot.h"
#include "core/utf8.h"
#include "log/log.h"

namespace orvia {
namespace {

// Paths become text lossily: what is not valid UTF-8 shows as U+FFFD.
std::string path_text(const std::filesystem::path& path) { return utf8_lossy(path.string()); }

// The reference points into app.paths and is valid only as long as that is; `purpose` is the fatal
// text and tells which step lacked the folder.
const std::filesystem::path& app_data_dir_or_die(const Application& app, std::string_view purpose) {
  if (!app.paths.app_data_dir) fatal(purpose);
  return *app.paths.app_data_dir;
}

}  // namespace

std::vector<std::string> engine_command_line(const std::filesystem::path& workspace,
                                             const std::optional<std::filesystem::path>& tov,
                                             const std::optional<std::filesystem::path>& ollama) {
  // Six elements, flag and value apart; each executable found adds two, so both together give ten.
  std::vector<std::string> args = {"serve",       "--embed",
                                   "--addr",      std::string(kEngineSocketAddress),
                                   "--workspace", path_text(workspace)};
  if (tov) {
    args.emplace_back("--sidecar");
    args.push_back(path_text(*tov));
  }
  if (ollama) {
    args.emplace_back("--ollama");
    args.push_back(path_text(*ollama));
  }
  return args;
}

void open_log_file(const std::filesystem::path& app_data_dir) {
  const auto logs = app_data_dir / "logs";
  std::error_code ignored;
  // The error code overload does not throw, so a folder that cannot be made does not stop the
  // start.
  std::filesystem::create_directories(logs, ignored);
  log::configure_file(logs, "orvia.log");
}

Result<bool> setup_app(Application& app) {
  open_log_file(app_data_dir_or_die(app, "resolve app data dir for logs"));

  std::error_code ignored;
  const auto workspace = app_data_dir_or_die(app, "resolve app data dir for sidecar workspace");
  std::filesystem::create_directories(workspace, ignored);

  const auto tov = find_sidecar_exe(app, "tov");
  if (tov)
    log::info("resolved bundled tov sidecar -> " + path_text(*tov));
  else
    log::warn("bundled tov sidecar not found; orvia will fall back to workspace/PATH resolution");
  const auto ollama = find_sidecar_exe(app, "ollama");
  auto command_line = engine_command_line(workspace, tov, ollama);

  // The job owns its arguments but only refers to `app`, which must outlive it. It may already run
  // while the records below are being placed.
  app.spawn_blocking([&app, command_line = std::move(command_line)] {
    engine_boot(app.engine_host(), command_line);
  });

  app.state.manage(std::make_shared<OverlayFlag>());
  app.state.manage(std::make_shared<CaptureSession>());

  TrayDefinition tray;
  tray.id = "orvia-tray";
  tray.tooltip = "orvia";
  // These ids come back through on_menu_event, so a change here must be matched in
  // on_tray_menu_event.
  tray.menu = {{"show", "Show orvia"}, {"", ""}, {"quit", "Quit orvia"}};
  tray.icon = app.context.default_window_icon;
  if (!tray.icon) fatal("window icon");
  tray.on_menu_event = [&app](std::string_view id) { on_tray_menu_event(app, id); };
  if (Status created = app.tray.create_tray(std::move(tray)); !created)
    return Error{created.error()};
  return true;
}

}  // namespace orvia
