// The native end of the command bridge: every invocation of a page passes here. It checks
// the permission tables once, before any handler runs, then finds the command in the one
// table (the application commands through `dispatch_app_command`, the toolkit's commands
// below) and always answers: a value, the refusal, an argument error, "unknown command" or
// the command's error text. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/event_hub.h"
#include "bridge/invoke_args.h"
#include "commands/app_commands.h"
#include "permissions/permission_tables.h"

namespace orvia::bridge {

// Who invokes: the web view, its window's label and the address of its top frame, which
// is local for the program's own pages (and the pages the shell itself loaded).
struct Caller {
  ViewId view = 0;
  std::string_view window_label;
  std::string_view page_address;
  bool page_is_local = false;
};

// The application queries' answers, from the package information.
struct AppInfo {
  std::string name;
  std::string version;
  std::string identifier;
  std::string toolkit_version;
};

struct BridgeServices {
  CommandServices& commands;
  EventHub& events;
  AppInfo app;
  // Ends the event loop; the program then exits with the code.
  std::function<void(int code)> exit;
};

class CommandBridge {
 public:
  CommandBridge(const permissions::ResolvedGrants& grants, BridgeServices services)
      : grants_(grants), services_(std::move(services)) {}

  // Answers exactly once through `answer`.
  void invoke(const Caller& caller, std::string_view command, const nlohmann::json& args,
              const std::function<void(Answer)>& answer);

 private:
  Answer run_toolkit_command(const Caller& caller, std::string_view command,
                             const nlohmann::json& args);

  const permissions::ResolvedGrants& grants_;
  BridgeServices services_;
};

}  // namespace orvia::bridge
