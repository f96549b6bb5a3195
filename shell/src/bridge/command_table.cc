#include "bridge/command_table.h"

namespace orvia::bridge {

Status CommandTable::add(std::string name, CommandHandler handler) {
  if (rows_.contains(name)) return Error{"command " + name + " has a row already"};
  rows_.emplace(std::move(name), std::move(handler));
  return {};
}

const CommandHandler* CommandTable::find(std::string_view name) const {
  const auto found = rows_.find(name);
  return found == rows_.end() ? nullptr : &found->second;
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> names;
  names.reserve(rows_.size());
  for (const auto& [name, handler] : rows_) names.push_back(name);
  return names;
}

std::optional<Answer> dispatch_app_command(const CommandTable& table, const CommandCall& call) {
  const CommandHandler* handler = table.find(call.command);
  if (!handler) return std::nullopt;
  return (*handler)(call);
}

}  // namespace orvia::bridge
