/*
 * Takes a page's call through the permission check and then to its row in the command table. A
 * refusal answers and returns before any handler can run; a granted command without a row is
 * answered by `unserved`.
 */
#include "bridge/command_bridge.h"

#include "bridge/bridge_script.h"
#include "permissions/acl_checker.h"
#include "permissions/url_pattern.h"

namespace orvia::bridge {
namespace {

Answer unserved(std::string_view command) {
  // Granted but not served: the toolkit's core set holds commands this build has no use for.
  if (command.starts_with("plugin:")) return Error{not_available(command)};
  return Error{"unknown command " + std::string(command)};
}

}  // namespace

bool is_engine_address(std::string_view address) {
  return permissions::same_origin(address, "http://127.0.0.1:7878/");
}

void CommandBridge::invoke(const Caller& caller, std::string_view command, const Json& args,
                           const Responder& answer) const {
  // The last field asks `engine_confirmed()` only for a page that is not local and has the
  // engine's address; for others it is true at once.
  const permissions::Invocation invocation{
      command,
      caller.window_label,
      caller.page_is_local,
      caller.page_address,
      caller.document_address,
      caller.page_is_local || !is_engine_address(caller.page_address) || engine_confirmed()};
  if (Status allowed = permissions::check_invocation(grants_, invocation); !allowed) {
    answer(Error{allowed.error()});
    return;
  }
  if (!dispatch_app_command(table_, {caller, command, args}, answer)) answer(unserved(command));
}

}  // namespace orvia::bridge
