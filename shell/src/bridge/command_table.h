// The one table of what a page may invoke: command key → handler. Each area adds its rows
// (the toolkit's, the application commands, the capture commands) when the program is put
// together; the command bridge looks every invocation up here after the permission check.
// Filled once before the first page loads, then only read. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/event_hub.h"
#include "bridge/invoke_args.h"
#include "bridge/json.h"
#include "core/result.h"

namespace orvia::bridge {

// Who invokes: the web view, its window's label and the address of its top frame, which
// is local for the program's own pages (and the pages the shell itself loaded).
struct Caller {
  ViewId view = 0;
  std::string_view window_label;
  std::string_view page_address;
  bool page_is_local = false;
  // The address the calling document gave as its own when the call came from a page's script;
  // the permission check refuses one of another origin than the top frame's.
  std::optional<std::string_view> document_address = std::nullopt;
};

// One invocation as a handler sees it; it lives only while the handler runs.
struct CommandCall {
  const Caller& caller;
  std::string_view command;
  const Json& args;  // the named arguments (an object)
};

// Reads the arguments and runs the command; an argument error answers before it runs.
using CommandHandler = std::function<Answer(const CommandCall& call)>;

// Takes the answer of one invocation. Called exactly once, on the main thread.
using Responder = std::function<void(Answer)>;

// A row whose work runs elsewhere (network, disk): it reads the arguments, copies what the
// work needs out of the call, starts the work and answers through `respond` when it ends.
using DeferredHandler = std::function<void(const CommandCall& call, Responder respond)>;

class CommandTable {
 public:
  // Adds the row `name`. Refused when the name has a row already, which stays.
  Status add(std::string name, CommandHandler handler);
  Status add_deferred(std::string name, DeferredHandler handler);

 private:
  friend bool dispatch_app_command(const CommandTable&, const CommandCall&, Responder);
  std::map<std::string, DeferredHandler, std::less<>> rows_;
};

// Runs the row of `call.command`; its answer reaches `respond`, at once or (a deferred row)
// later. False, without calling `respond`, when the table has no row.
bool dispatch_app_command(const CommandTable& table, const CommandCall& call, Responder respond);

// "command {command} is not available in this build": a key that is granted but not served.
std::string not_available(std::string_view command);

}  // namespace orvia::bridge
