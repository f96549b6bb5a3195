/*
 * Builds the handlers for the toolkit's commands and adds them to the command table. A handler
 * reads its arguments one after another and returns the first error before it touches a service,
 * so a refused call has no effect. Otherwise it calls the event hub, the log or a callback of the
 * services and answers at once, with null where there is nothing to tell. Listeners are bound to
 * the view and window label of the caller, not to anything the page passes as an argument.
 */
#include "bridge/toolkit_commands.h"

#include <map>
#include <utility>

#include "log/log.h"

namespace orvia::bridge {
namespace {

// The listen, unlisten and both emit commands share this check, so they accept the same names:
// "tab:open/1" passes, while "tab open" and an empty name are refused.
Result<std::string> event_name_arg(const Json& args, std::string_view command) {
  auto name = text_arg(args, command, "event");
  if (!name) return name;
  if (!valid_event_name(name.value()))
    return Error{argument_error(
        command, "event",
        "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.")};
  return name;
}

// The window a page emits to: a label, or {"label": ...}.
Result<std::string> target_label_arg(const Json& args, std::string_view command) {
  // Read as a plain value because two shapes are allowed: "main" and {"label":"main"} both give
  // "main", while {"label":3} ends in the error below.
  auto target = value_arg(args, command, "target");
  if (!target) return Error{target.error()};
  const Json& value = target.value();
  if (value.is_string()) return value.get<std::string>();
  // The contains test must come first, because operator[] on a const object requires the key to
  // exist.
  if (value.is_object() && value.contains("label") && value["label"].is_string())
    return value["label"].get<std::string>();
  return Error{argument_error(command, "target", "expected a window label")};
}

// The page's log levels: 1 trace, 2 debug, 3 info, 4 warn, 5 error, or their names.
Result<log::Level> level_arg(const Json& args, std::string_view command) {
  auto value = value_arg(args, command, "level");
  if (!value) return Error{value.error()};
  // Built once, on the first call. Names match exactly, so "Warn" is refused.
  static const std::map<std::string, log::Level, std::less<>> names = {
      {"trace", log::Level::Trace},
      {"debug", log::Level::Debug},
      {"info", log::Level::Info},
      {"warn", log::Level::Warn},
      {"error", log::Level::Error}};
  const Json& level = value.value();
  // Numbers outside 1 to 5 leave the switch and reach the shared error at the end; 3.0 counts as
  // floating point and gets there too.
  if (level.is_number_integer()) {
    switch (level.get<std::int64_t>()) {
      case 1:
        return log::Level::Trace;
      case 2:
        return log::Level::Debug;
      case 3:
        return log::Level::Info;
      case 4:
        return log::Level::Warn;
      case 5:
        return log::Level::Error;
      default:
        break;
    }
  } else if (level.is_string()) {
    if (const auto found = names.find(level.get<std::string>()); found != names.end())
      return found->second;
  }
  return Error{argument_error(command, "level",
                              "expected a log level (1 to 5, or trace, debug, info, warn, error)")};
}

}  // namespace

Status add_toolkit_commands(CommandTable& table, ToolkitServices& services) {
  // Capturing this reference by reference binds the handlers to the caller's object, not to a
  // local variable, so they stay valid after this function returns.
  ToolkitServices& s = services;
  std::pair<const char*, CommandHandler> rows[] = {
      {"plugin:app|version", [&s](const CommandCall&) -> Answer { return Json(s.app.version); }},
      {"plugin:app|name", [&s](const CommandCall&) -> Answer { return Json(s.app.name); }},
      {"plugin:app|identifier",
       [&s](const CommandCall&) -> Answer { return Json(s.app.identifier); }},
      {"plugin:app|toolkit_version",
       [&s](const CommandCall&) -> Answer { return Json(s.app.toolkit_version); }},
      {"plugin:app|supports_multiple_windows",
       [](const CommandCall&) -> Answer { return Json(true); }},
      {"plugin:event|listen",
       [&s](const CommandCall& c) -> Answer {
         auto event = event_name_arg(c.args, c.command);
         if (!event) return Error{event.error()};
         auto handler = integer_arg(c.args, c.command, "handler");
         if (!handler) return Error{handler.error()};
         // The answer is the id that the page later sends back as "eventId" to unlisten.
         return Json(
             s.events.listen(c.caller.view, c.caller.window_label, event.value(), handler.value()));
       }},
      {"plugin:event|unlisten",
       [&s](const CommandCall& c) -> Answer {
         auto event = event_name_arg(c.args, c.command);
         if (!event) return Error{event.error()};
         auto id = integer_arg(c.args, c.command, "eventId");
         if (!id) return Error{id.error()};
         // Ids start at 1, so zero or less matches nothing, and a negative one would become a huge
         // number in the cast. The answer is null whether or not a listener was removed.
         if (id.value() > 0)
           s.events.unlisten(c.caller.view, event.value(), static_cast<std::uint64_t>(id.value()));
         return Json();
       }},
      {"plugin:event|emit",
       [&s](const CommandCall& c) -> Answer {
         auto event = event_name_arg(c.args, c.command);
         if (!event) return Error{event.error()};
         // With no target label the event reaches matching listeners in all windows, the sender's
         // own included. A missing payload is delivered as null.
         s.events.emit(event.value(), optional_arg(c.args, "payload"));
         return Json();
       }},
      {"plugin:event|emit_to",
       [&s](const CommandCall& c) -> Answer {
         // The target is read before the event, so when both are wrong the error names the target.
         auto target = target_label_arg(c.args, c.command);
         if (!target) return Error{target.error()};
         auto event = event_name_arg(c.args, c.command);
         if (!event) return Error{event.error()};
         s.events.emit(event.value(), optional_arg(c.args, "payload"), target.value());
         return Json();
       }},
      {"plugin:log|log",
       [](const CommandCall& c) -> Answer {
         auto level = level_arg(c.args, c.command);
         if (!level) return Error{level.error()};
         auto message = text_arg(c.args, c.command, "message");
         if (!message) return Error{message.error()};
         log::write(level.value(), log::one_line(message.value()));
         return Json();
       }},
      {"plugin:process|restart",
       [&s](const CommandCall&) -> Answer {
         // Calling an empty std::function throws, so without a restart callback the command just
         // answers null.
         if (s.restart) s.restart();
         return Json();
       }},
      {"plugin:process|exit",
       [&s](const CommandCall& c) -> Answer {
         // A missing or null code means 0; a fraction such as 1.5 is refused, not rounded.
         const Json code = optional_arg(c.args, "code");
         if (!code.is_null() && !code.is_number_integer())
           return Error{argument_error(c.command, "code", "invalid type, expected an integer")};
         if (s.exit) s.exit(code.is_null() ? 0 : static_cast<int>(code.get<std::int64_t>()));
         return Json();
       }},
  };
  // Stops at the first row the table refuses and returns its status; rows added before it stay in
  // the table.
  for (auto& [name, handler] : rows)
    if (Status added = table.add(name, std::move(handler)); !added) return added;
  return {};
}

}  // namespace orvia::bridge
