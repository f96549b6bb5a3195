#include "commands/app_commands.h"

#include <map>

#include "app/overlay_flag.h"
#include "engine/utf8.h"
#include "log/log.h"

namespace orvia {
namespace {

using bridge::Answer;
using nlohmann::json;

// null on success, the error text as the failure.
Answer null_or_error(const std::optional<std::string>& failure) {
  if (failure) return Error{*failure};
  return json();
}

Answer text_or_null(const std::optional<std::string>& value) {
  if (value) return json(*value);
  return json();
}

Answer capture_unavailable() { return Error{std::string(kCaptureUnavailable)}; }

using Handler = Answer (*)(CommandServices&, std::string_view command, const json& args);

// Reads the arguments and runs one command; an argument error answers before it runs.
const std::map<std::string_view, Handler>& command_table() {
  static const std::map<std::string_view, Handler> table = {
      {"restart_app",
       [](CommandServices& s, std::string_view, const json&) -> Answer {
         restart_app(s);
         return json();
       }},
      {"open_region_select",
       [](CommandServices& s, std::string_view, const json&) -> Answer {
         return s.capture ? s.capture->open_region_select() : capture_unavailable();
       }},
      {"get_capture_frame",
       [](CommandServices& s, std::string_view, const json&) -> Answer {
         return s.capture ? s.capture->get_capture_frame() : capture_unavailable();
       }},
      {"crop_captured_region",
       [](CommandServices& s, std::string_view command, const json& args) -> Answer {
         auto value = bridge::value_arg(args, command, "rect");
         if (!value) return Error{value.error()};
         auto rect = capture::deserialize_screen_rect_arg(value.value());
         if (!rect) return Error{bridge::argument_error(command, "rect", rect.error())};
         return s.capture ? s.capture->crop_captured_region(rect.value()) : capture_unavailable();
       }},
      {"get_overlay_enabled",
       [](CommandServices& s, std::string_view, const json&) -> Answer {
         return json(get_overlay_enabled(s));
       }},
      {"set_overlay_enabled",
       [](CommandServices& s, std::string_view command, const json& args) -> Answer {
         auto enabled = bridge::bool_arg(args, command, "enabled");
         if (!enabled) return Error{enabled.error()};
         return null_or_error(set_overlay_enabled(s, enabled.value()));
       }},
      {"update_pref_get",
       [](CommandServices& s, std::string_view command, const json& args) -> Answer {
         auto key = bridge::text_arg(args, command, "key");
         if (!key) return Error{key.error()};
         return text_or_null(update_pref_get(s, key.value()));
       }},
      {"update_pref_set",
       [](CommandServices& s, std::string_view command, const json& args) -> Answer {
         auto key = bridge::text_arg(args, command, "key");
         if (!key) return Error{key.error()};
         auto value = bridge::text_arg(args, command, "value");
         if (!value) return Error{value.error()};
         return null_or_error(update_pref_set(s, key.value(), value.value()));
       }},
      {"update_pref_delete",
       [](CommandServices& s, std::string_view command, const json& args) -> Answer {
         auto key = bridge::text_arg(args, command, "key");
         if (!key) return Error{key.error()};
         return null_or_error(update_pref_delete(s, key.value()));
       }},
      {"get_update_token",
       [](CommandServices& s, std::string_view, const json&) -> Answer {
         return text_or_null(get_update_token(s));
       }},
  };
  return table;
}

std::string key_field(std::string_view key) { return "key=" + std::string(key); }

}  // namespace

bool dispatch_app_command(CommandServices& services, const InvokeMessage& message) {
  const auto& table = command_table();
  const auto found = table.find(message.command);
  if (found == table.end()) return false;
  message.answer(found->second(services, message.command, message.args));
  return true;
}

void restart_app(CommandServices& services) {
  if (services.restart) services.restart();
}

bool get_overlay_enabled(CommandServices& services) {
  const auto flag = services.state.get<OverlayFlag>();
  return flag && flag->enabled.load();
}

std::optional<std::string> set_overlay_enabled(CommandServices& services, bool enabled) {
  if (auto entry = services.credentials.open(kCredentialService, kOverlayEntry)) {
    const CredentialAnswer written = entry->write(enabled ? "true" : "false");
    if (written.status == CredentialAnswer::Status::Failed) return written.text;
  }
  if (const auto flag = services.state.get<OverlayFlag>()) flag->enabled.store(enabled);
  if (services.windows.window_exists("wbutton")) {
    if (enabled)
      services.windows.show("wbutton");
    else
      services.windows.hide("wbutton");
  }
  // A repeated registration, or removing one that is not there, changes nothing that matters.
  if (enabled)
    services.shortcuts.register_shortcut(kOverlayShortcut);
  else
    services.shortcuts.unregister_shortcut(kOverlayShortcut);
  return std::nullopt;
}

std::optional<std::string> update_pref_get(CommandServices& services, std::string_view key) {
  if (auto entry = services.credentials.open(kCredentialService, key)) {
    CredentialAnswer read = entry->read();
    if (read.status == CredentialAnswer::Status::Found) {
      log::info("update pref read component=updater op=pref_get " + key_field(key) +
                " result=hit len=" + std::to_string(read.text.size()));
      return std::move(read.text);
    }
  }
  log::info("update pref read component=updater op=pref_get " + key_field(key) + " result=miss");
  return std::nullopt;
}

std::optional<std::string> update_pref_set(CommandServices& services, std::string_view key,
                                           std::string_view value) {
  auto entry = services.credentials.open(kCredentialService, key);
  if (!entry) {
    log::error("update pref write failed component=updater op=pref_set " + key_field(key) +
               " err=" + std::string(kCredentialStoreUnavailable));
    return std::string(kCredentialStoreUnavailable);
  }
  const CredentialAnswer written = entry->write(value);
  if (written.status == CredentialAnswer::Status::Failed) {
    log::error("update pref write failed component=updater op=pref_set " + key_field(key) +
               " err=" + written.text);
    return written.text;
  }
  log::info("update pref written component=updater op=pref_set " + key_field(key) +
            " len=" + std::to_string(value.size()) + " ok=true");
  return std::nullopt;
}

std::optional<std::string> update_pref_delete(CommandServices& services, std::string_view key) {
  auto entry = services.credentials.open(kCredentialService, key);
  if (!entry) {
    log::error("update pref delete failed component=updater op=pref_delete " + key_field(key) +
               " err=" + std::string(kCredentialStoreUnavailable));
    return std::string(kCredentialStoreUnavailable);
  }
  const CredentialAnswer removed = entry->remove();
  switch (removed.status) {
    case CredentialAnswer::Status::Done:
    case CredentialAnswer::Status::Found:
      log::info("update pref deleted component=updater op=pref_delete " + key_field(key) +
                " result=ok");
      return std::nullopt;
    case CredentialAnswer::Status::NoEntry:
      log::info("update pref delete component=updater op=pref_delete " + key_field(key) +
                " result=noentry");
      return std::nullopt;
    case CredentialAnswer::Status::Failed:
      break;
  }
  log::error("update pref delete failed component=updater op=pref_delete " + key_field(key) +
             " err=" + removed.text);
  return removed.text;
}

std::optional<std::string> get_update_token(CommandServices& services) {
  if (auto entry = services.credentials.open(kCredentialService, kUpdateTokenEntry)) {
    CredentialAnswer read = entry->read();
    switch (read.status) {
      case CredentialAnswer::Status::Found:
        if (!read.text.empty()) {
          log::info(
              "update token resolved component=updater op=get_token source=keychain result=hit "
              "token_len=" +
              std::to_string(read.text.size()));
          return std::move(read.text);
        }
        log::info(
            "update token resolved component=updater op=get_token source=keychain result=empty");
        break;
      case CredentialAnswer::Status::NoEntry:
      case CredentialAnswer::Status::Done:
        log::info(
            "update token resolved component=updater op=get_token source=keychain result=miss");
        break;
      case CredentialAnswer::Status::Failed:
        log::warn(
            "update token read failed component=updater op=get_token source=keychain result=err "
            "err=" +
            read.text);
        break;
    }
  } else {
    log::warn(
        "credential store unavailable component=updater op=get_token source=keychain "
        "result=unavailable");
  }

  const auto variable =
      services.environment ? services.environment(kUpdateTokenVariable) : std::nullopt;
  if (variable && !variable->empty() && utf8_lossy(*variable) == *variable) {
    log::info(
        "update token resolved component=updater op=get_token source=env result=hit token_len=" +
        std::to_string(variable->size()));
    return variable;
  }
  log::info("update token resolved component=updater op=get_token source=none result=miss");
  return std::nullopt;
}

}  // namespace orvia
