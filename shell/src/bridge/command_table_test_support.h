// For tests of the rows a table holds: the answer a call gets at once.
#pragma once

#include <optional>
#include <utility>

#include "bridge/command_table.h"

namespace orvia::bridge {

// The answer given before dispatch returned; none when there is no row or it answers later.
inline std::optional<Answer> answer_at_once(const CommandTable& table, const CommandCall& call) {
  std::optional<Answer> answer;
  dispatch_app_command(table, call, [&answer](Answer given) { answer = std::move(given); });
  return answer;
}

}  // namespace orvia::bridge
