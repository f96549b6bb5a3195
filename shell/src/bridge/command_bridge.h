// The native end of the command bridge: every invocation of a page passes here. It checks
// the permission tables once, before any handler runs, then runs the command's row of the
// one command table and always answers exactly once: a value, the refusal, an argument
// error, "unknown command" or the command's error text. Main thread only.
#pragma once

#include <functional>
#include <string_view>

#include "bridge/command_table.h"
#include "bridge/json.h"
#include "permissions/permission_tables.h"

namespace orvia::bridge {

class CommandBridge {
 public:
  // Both must outlive the bridge. `engine_confirmed` tells whether what listens on the
  // engine port is the engine this program started; while it is not, pages of the engine
  // address are refused everything.
  CommandBridge(const permissions::ResolvedGrants& grants, const CommandTable& table,
                std::function<bool()> engine_confirmed)
      : grants_(grants), table_(table), engine_confirmed_(std::move(engine_confirmed)) {}

  bool engine_confirmed() const { return engine_confirmed_ && engine_confirmed_(); }

  // Answers exactly once through `answer`: at once, or later for a deferred row.
  void invoke(const Caller& caller, std::string_view command, const Json& args,
              const Responder& answer) const;

 private:
  const permissions::ResolvedGrants& grants_;
  const CommandTable& table_;
  std::function<bool()> engine_confirmed_;
};

// True for pages of the engine's origin, http://127.0.0.1:7878. Never http://localhost:7878:
// that name may lead to another listener (on ::1) than the engine's socket.
bool is_engine_address(std::string_view address);

}  // namespace orvia::bridge
