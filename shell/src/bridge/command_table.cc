/*
 * Stores rows by command name and runs them. `add` wraps a plain handler in the deferred form, so
 * `dispatch_app_command` has one kind of row to call.
 */
#include "bridge/command_table.h"

namespace orvia::bridge {

Status CommandTable::add(std::string name, CommandHandler handler) {
  return add_deferred(std::move(name), [handler = std::move(handler)](const CommandCall& call,
                                                                      const Responder& respond) {
    respond(handler(call));
  });
}

Status CommandTable::add_deferred(std::string name, DeferredHandler handler) {
  // Checked first because `emplace` would keep the old row without reporting it.
  if (rows_.contains(name)) return Error{"command " + name + " has a row already"};
  rows_.emplace(std::move(name), std::move(handler));
  return {};
}

bool dispatch_app_command(const CommandTable& table, const CommandCall& call, Responder respond) {
  const auto row = table.rows_.find(call.command);
  // `respond` is left uncalled here, so the caller still has to answer.
  if (row == table.rows_.end()) return false;
  row->second(call, std::move(respond));
  return true;
}

std::string not_available(std::string_view command) {
  return "command " + std::string(command) + " is not available in this build";
}

}  // namespace orvia::bridge
