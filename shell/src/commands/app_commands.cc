/*
 * Answers the page's application commands: restart, overlay switch, stored update preferences and
 * update token. Each table row unpacks its arguments, calls one of the plain functions below and
 * turns the result into JSON null, a value or an error. Those functions share the
 * `CommandServices` object and keep no state of their own. Preferences, the overlay setting and
 * the token are entries of one credential service, so `update_pref_set` with the key
 * `update-token` writes what `get_update_token` reads. Log records carry keys and lengths, not the
 * stored values.
 */
#include "commands/app_commands.h"

#include <utility>

#include "core/overlay_flag.h"
#include "core/utf8.h"
#include "log/log.h"

namespace orvia {
namespace {

using bridge::Answer;
using bridge::Json;

// null on success, the error text as the failure.
Answer null_or_error(const Status& status) {
  if (!status) return Error{status.error()};
  return Json();
}

Answer text_or_null(const std::optional<std::string>& read) { return read ? Json(*read) : Json(); }

// A string counts as text when `utf8_lossy` hands it back unchanged. This matters for the answers,
// since the JSON library throws by default when it writes out a string that is not UTF-8.
bool is_text(std::string_view value) { return utf8_lossy(value) == value; }

// The key comes from the page: it must not start records of its own, nor fill the log.
std::string key_field(std::string_view key) {
  // The cut comes first, so the rest of a very long key is not processed at all; a key of 1025
  // letters is logged as its first 1024.
  return "key=" + log::one_line(key.substr(0, utf8_cut(key, kMaxPreferenceKeyBytes)));
}

std::optional<std::string> oversized(std::string_view key, std::string_view value = {}) {
  // The key is checked before the value, so with both too long the key is named. Sizes are in
  // bytes, and a length equal to the limit passes. Callers that have only a key leave `value`
  // empty.
  if (key.size() > kMaxPreferenceKeyBytes)
    return "preference key longer than " + std::to_string(kMaxPreferenceKeyBytes) + " bytes";
  if (value.size() > kMaxPreferenceValueBytes)
    return "preference value longer than " + std::to_string(kMaxPreferenceValueBytes) + " bytes";
  return std::nullopt;
}

}  // namespace

Status add_app_commands(bridge::CommandTable& table, CommandServices& services) {
  CommandServices& s = services;
  // The handlers refer to the caller's object itself, not to anything local to this function, so
  // they stay usable after it returns.
  std::pair<const char*, bridge::CommandHandler> rows[] = {
      {"restart_app",
       [&s](const bridge::CommandCall&) -> Answer {
         restart_app(s);
         return Json();
       }},
      {"get_overlay_enabled",
       [&s](const bridge::CommandCall&) -> Answer { return Json(get_overlay_enabled(s)); }},
      {"set_overlay_enabled",
       [&s](const bridge::CommandCall& c) -> Answer {
         auto enabled = bridge::bool_arg(c.args, c.command, "enabled");
         if (!enabled) return Error{enabled.error()};
         return null_or_error(set_overlay_enabled(s, enabled.value()));
       }},
      {"update_pref_get",
       [&s](const bridge::CommandCall& c) -> Answer {
         auto key = bridge::text_arg(c.args, c.command, "key");
         if (!key) return Error{key.error()};
         return text_or_null(update_pref_get(s, key.value()));
       }},
      {"update_pref_set",
       [&s](const bridge::CommandCall& c) -> Answer {
         // With both arguments missing, the error names `key`.
         auto key = bridge::text_arg(c.args, c.command, "key");
         if (!key) return Error{key.error()};
         auto value = bridge::text_arg(c.args, c.command, "value");
         if (!value) return Error{value.error()};
         return null_or_error(update_pref_set(s, key.value(), value.value()));
       }},
      {"update_pref_delete",
       [&s](const bridge::CommandCall& c) -> Answer {
         auto key = bridge::text_arg(c.args, c.command, "key");
         if (!key) return Error{key.error()};
         return null_or_error(update_pref_delete(s, key.value()));
       }},
      {"get_update_token",
       [&s](const bridge::CommandCall&) -> Answer { return text_or_null(get_update_token(s)); }},
  };
  // Stops at the first row the table refuses and hands on its error; the rows before it stay
  // added.
  for (auto& [name, handler] : rows)
    if (Status added = table.add(name, std::move(handler)); !added) return added;
  return {};
}

void restart_app(CommandServices& services) {
  // Calling an empty `std::function` throws, so an unset one is skipped and the command still
  // answers null.
  if (services.restart) services.restart();
}

bool get_overlay_enabled(CommandServices& services) {
  const auto flag = services.state.get<OverlayFlag>();
  // Without a flag record the overlay counts as off.
  return flag && flag->enabled.load();
}

Status set_overlay_enabled(CommandServices& services, bool enabled) {
  // The write goes first: when it fails, the flag, window and shortcut are still untouched and the
  // old state stands. A store that does not open is passed over instead, and the switch takes
  // effect without being saved.
  if (auto entry = services.credentials.open(kCredentialService, kOverlayEntry)) {
    const CredentialAnswer written = entry->write(enabled ? "true" : "false");
    if (written.status == CredentialAnswer::Status::Failed) return Error{written.text};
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
  return {};
}

std::optional<std::string> update_pref_get(CommandServices& services, std::string_view key) {
  // An oversized key gives a null entry without opening the store and ends as a miss, just as a
  // failed read does.
  if (auto entry = oversized(key) ? nullptr : services.credentials.open(kCredentialService, key)) {
    CredentialAnswer read = entry->read();
    if (read.status == CredentialAnswer::Status::Found && is_text(read.text)) {
      // An empty stored value is a hit with len=0. The record is built before the move, which may
      // leave `read.text` empty.
      log::info("update pref read component=updater op=pref_get " + key_field(key) +
                " result=hit len=" + std::to_string(read.text.size()));
      return std::move(read.text);
    }
  }
  log::info("update pref read component=updater op=pref_get " + key_field(key) + " result=miss");
  return std::nullopt;
}

Status update_pref_set(CommandServices& services, std::string_view key, std::string_view value) {
  // Refused before `open`, so nothing of an oversized key or value is sent to the store.
  if (const auto refused = oversized(key, value)) {
    log::error("update pref write failed component=updater op=pref_set " + key_field(key) +
               " err=" + *refused);
    return Error{*refused};
  }
  auto entry = services.credentials.open(kCredentialService, key);
  if (!entry) {
    log::error("update pref write failed component=updater op=pref_set " + key_field(key) +
               " err=" + std::string(kCredentialStoreUnavailable));
    return Error{std::string(kCredentialStoreUnavailable)};
  }
  const CredentialAnswer written = entry->write(value);
  if (written.status == CredentialAnswer::Status::Failed) {
    log::error("update pref write failed component=updater op=pref_set " + key_field(key) +
               " err=" + written.text);
    return Error{written.text};
  }
  log::info("update pref written component=updater op=pref_set " + key_field(key) +
            " len=" + std::to_string(value.size()) + " ok=true");
  return {};
}

Status update_pref_delete(CommandServices& services, std::string_view key) {
  if (const auto refused = oversized(key)) {
    log::error("update pref delete failed component=updater op=pref_delete " + key_field(key) +
               " err=" + *refused);
    return Error{*refused};
  }
  auto entry = services.credentials.open(kCredentialService, key);
  if (!entry) {
    log::error("update pref delete failed component=updater op=pref_delete " + key_field(key) +
               " err=" + std::string(kCredentialStoreUnavailable));
    return Error{std::string(kCredentialStoreUnavailable)};
  }
  const CredentialAnswer removed = entry->remove();
  // Removing an entry that is not there succeeds too, so a repeated delete answers null and only
  // the record differs. `Failed` leaves the switch for the error below.
  switch (removed.status) {
    case CredentialAnswer::Status::Done:
    case CredentialAnswer::Status::Found:
      log::info("update pref deleted component=updater op=pref_delete " + key_field(key) +
                " result=ok");
      return {};
    case CredentialAnswer::Status::NoEntry:
      log::info("update pref delete component=updater op=pref_delete " + key_field(key) +
                " result=noentry");
      return {};
    case CredentialAnswer::Status::Failed:
      break;
  }
  log::error("update pref delete failed component=updater op=pref_delete " + key_field(key) +
             " err=" + removed.text);
  return Error{removed.text};
}

std::optional<std::string> get_update_token(CommandServices& services) {
  // Only a non-empty text returns from this block; all other outcomes are logged and go on to the
  // environment variable.
  if (auto entry = services.credentials.open(kCredentialService, kUpdateTokenEntry)) {
    CredentialAnswer read = entry->read();
    switch (read.status) {
      case CredentialAnswer::Status::Found:
        if (!is_text(read.text)) {
          log::warn(
              "update token read failed component=updater op=get_token source=keychain "
              "result=err err=" +
              std::string(kCredentialNotText));
          break;
        }
        // Unlike in `update_pref_get`, an empty entry counts as no token.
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

  // `environment` may be unset, which reads as no variable. An empty or non-UTF-8 value is passed
  // over as well, and the last record then says source=none.
  auto variable = services.environment ? services.environment(kUpdateTokenVariable) : std::nullopt;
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
