#include "bridge/command_bridge.h"

#include <map>

#include "log/log.h"
#include "permissions/acl_checker.h"

namespace orvia::bridge {
namespace {

// A page's message must not start records of its own: line breaks are written as \n and \r.
std::string one_line(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (char c : message) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

using nlohmann::json;

using ToolkitHandler = Answer (*)(BridgeServices&, const Caller&, std::string_view command,
                                  const json& args);

Result<std::string> event_name_arg(const json& args, std::string_view command) {
  auto name = text_arg(args, command, "event");
  if (!name) return name;
  if (!valid_event_name(name.value()))
    return Error{argument_error(
        command, "event",
        "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.")};
  return name;
}

// The window a page emits to: a label, or {"label": ...}.
Result<std::string> target_label_arg(const json& args, std::string_view command) {
  auto target = value_arg(args, command, "target");
  if (!target) return Error{target.error()};
  const json& value = target.value();
  if (value.is_string()) return value.get<std::string>();
  if (value.is_object() && value.contains("label") && value["label"].is_string())
    return value["label"].get<std::string>();
  return Error{argument_error(command, "target", "expected a window label")};
}

// The page's log levels: 1 trace, 2 debug, 3 info, 4 warn, 5 error, or their names.
Result<log::Level> level_arg(const json& args, std::string_view command) {
  auto value = value_arg(args, command, "level");
  if (!value) return Error{value.error()};
  static const std::map<std::string, log::Level, std::less<>> names = {
      {"trace", log::Level::Trace},
      {"debug", log::Level::Debug},
      {"info", log::Level::Info},
      {"warn", log::Level::Warn},
      {"error", log::Level::Error}};
  const json& level = value.value();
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

const std::map<std::string_view, ToolkitHandler>& toolkit_table() {
  static const std::map<std::string_view, ToolkitHandler> table = {
      {"plugin:app|version",
       [](BridgeServices& s, const Caller&, std::string_view, const json&) -> Answer {
         return json(s.app.version);
       }},
      {"plugin:app|name",
       [](BridgeServices& s, const Caller&, std::string_view, const json&) -> Answer {
         return json(s.app.name);
       }},
      {"plugin:app|identifier",
       [](BridgeServices& s, const Caller&, std::string_view, const json&) -> Answer {
         return json(s.app.identifier);
       }},
      {"plugin:app|toolkit_version",
       [](BridgeServices& s, const Caller&, std::string_view, const json&) -> Answer {
         return json(s.app.toolkit_version);
       }},
      {"plugin:app|supports_multiple_windows",
       [](BridgeServices&, const Caller&, std::string_view, const json&) -> Answer {
         return json(true);
       }},
      {"plugin:event|listen",
       [](BridgeServices& s, const Caller& caller, std::string_view command,
          const json& args) -> Answer {
         auto event = event_name_arg(args, command);
         if (!event) return Error{event.error()};
         auto handler = integer_arg(args, command, "handler");
         if (!handler) return Error{handler.error()};
         return json(
             s.events.listen(caller.view, caller.window_label, event.value(), handler.value()));
       }},
      {"plugin:event|unlisten",
       [](BridgeServices& s, const Caller& caller, std::string_view command,
          const json& args) -> Answer {
         auto event = event_name_arg(args, command);
         if (!event) return Error{event.error()};
         auto id = integer_arg(args, command, "eventId");
         if (!id) return Error{id.error()};
         if (id.value() > 0)
           s.events.unlisten(caller.view, event.value(), static_cast<std::uint64_t>(id.value()));
         return json();
       }},
      {"plugin:event|emit",
       [](BridgeServices& s, const Caller&, std::string_view command, const json& args) -> Answer {
         auto event = event_name_arg(args, command);
         if (!event) return Error{event.error()};
         s.events.emit(event.value(), optional_arg(args, "payload"));
         return json();
       }},
      {"plugin:event|emit_to",
       [](BridgeServices& s, const Caller&, std::string_view command, const json& args) -> Answer {
         auto target = target_label_arg(args, command);
         if (!target) return Error{target.error()};
         auto event = event_name_arg(args, command);
         if (!event) return Error{event.error()};
         s.events.emit(event.value(), optional_arg(args, "payload"), target.value());
         return json();
       }},
      {"plugin:log|log",
       [](BridgeServices&, const Caller&, std::string_view command, const json& args) -> Answer {
         auto level = level_arg(args, command);
         if (!level) return Error{level.error()};
         auto message = text_arg(args, command, "message");
         if (!message) return Error{message.error()};
         log::write(level.value(), one_line(message.value()));
         return json();
       }},
      {"plugin:process|restart",
       [](BridgeServices& s, const Caller&, std::string_view, const json&) -> Answer {
         restart_app(s.commands);
         return json();
       }},
      {"plugin:process|exit",
       [](BridgeServices& s, const Caller&, std::string_view command, const json& args) -> Answer {
         const json code = optional_arg(args, "code");
         if (!code.is_null() && !code.is_number_integer())
           return Error{argument_error(command, "code", "invalid type, expected an integer")};
         if (s.exit) s.exit(code.is_null() ? 0 : static_cast<int>(code.get<std::int64_t>()));
         return json();
       }},
  };
  return table;
}

}  // namespace

void CommandBridge::invoke(const Caller& caller, std::string_view command, const json& args,
                           const std::function<void(Answer)>& answer) {
  const permissions::Invocation invocation{command, caller.window_label, caller.page_is_local,
                                           caller.page_address};
  if (auto refusal = permissions::check_invocation(grants_, invocation)) {
    answer(Error{*refusal});
    return;
  }
  bool answered = false;
  const auto once = [&](Answer a) {
    if (!answered) answer(std::move(a));
    answered = true;
  };
  if (dispatch_app_command(services_.commands, {command, args, once})) {
    if (!answered) once(Error{"command " + std::string(command) + " gave no answer"});
    return;
  }
  answer(run_toolkit_command(caller, command, args));
}

Answer CommandBridge::run_toolkit_command(const Caller& caller, std::string_view command,
                                          const json& args) {
  const auto& table = toolkit_table();
  if (const auto found = table.find(command); found != table.end())
    return found->second(services_, caller, command, args);
  // Granted but not served: the toolkit's core set holds commands this build has no use for.
  if (command.starts_with("plugin:"))
    return Error{"command " + std::string(command) + " is not available in this build"};
  return Error{"unknown command " + std::string(command)};
}

}  // namespace orvia::bridge
