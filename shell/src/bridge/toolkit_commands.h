// The toolkit's rows of the command table: the application queries, events, the page's
// log lines and the process commands. Other keys of the toolkit's core set are granted but
// have no row; the bridge answers them as not available in this build.
#pragma once

#include <functional>
#include <string>

#include "bridge/command_table.h"
#include "bridge/event_hub.h"

namespace orvia::bridge {

// The application queries' answers, from the package information.
struct AppInfo {
  std::string name;
  std::string version;
  std::string identifier;
  std::string toolkit_version;
};

struct ToolkitServices {
  EventHub& events;
  AppInfo app;
  // Asks the application to restart (as `restart_app` does).
  std::function<void()> restart;
  // Ends the event loop; the program then exits with the code.
  std::function<void(int code)> exit;
};

// Adds the rows; `services` must outlive the table.
Status add_toolkit_commands(CommandTable& table, ToolkitServices& services);

}  // namespace orvia::bridge
