// The native end of the command bridge: every invocation of a page passes here. It checks
// the permission tables once, before any handler runs, then runs the command's row of the
// one command table and always answers exactly once: a value, the refusal, an argument
// error, "unknown command" or the command's error text. Main thread only.
#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/command_table.h"
#include "permissions/permission_tables.h"

namespace orvia::bridge {

class CommandBridge {
 public:
  // Both must outlive the bridge.
  CommandBridge(const permissions::ResolvedGrants& grants, const CommandTable& table)
      : grants_(grants), table_(table) {}

  // Answers exactly once through `answer`.
  void invoke(const Caller& caller, std::string_view command, const nlohmann::json& args,
              const std::function<void(Answer)>& answer) const;

 private:
  const permissions::ResolvedGrants& grants_;
  const CommandTable& table_;
};

}  // namespace orvia::bridge
