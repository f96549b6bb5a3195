// The setup step, run once on the main thread when the event loop starts: log file, engine
// workspace, executables beside the program, engine command line, supervisor, managed
// state and tray.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"

namespace orvia {

struct Application;

// "serve --embed --addr 127.0.0.1:7878 --workspace {folder}", then "--sidecar {tov}" and
// "--ollama {ollama}" for the executables that were found.
std::vector<std::string> engine_command_line(const std::filesystem::path& workspace,
                                             const std::optional<std::filesystem::path>& tov,
                                             const std::optional<std::filesystem::path>& ollama);

// Points the log at "logs/orvia.log" in the application data folder, which it makes.
void open_log_file(const std::filesystem::path& app_data_dir);

// Fatal failures (no application data folder, no default window icon) end the process;
// the rest come back as an error.
Result<bool> setup_app(Application& app);

}  // namespace orvia
