// The application commands that the web interface invokes over the command bridge, apart
// from the three capture commands (capture/region_select.h), and their rows of the table.
//
// The permission check has happened before any of this runs. Everything here runs on the
// main thread, one command at a time; a slow credential store blocks the event loop.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/command_table.h"
#include "commands/credential_store.h"
#include "commands/global_shortcuts.h"
#include "core/managed_state.h"
#include "core/window_host.h"

namespace orvia {

inline constexpr std::string_view kOverlayShortcut = "alt+shift+w";
inline constexpr std::string_view kOverlayEntry = "overlay-enabled";
inline constexpr std::string_view kUpdateTokenEntry = "update-token";
inline constexpr std::string_view kUpdateTokenVariable = "ORVIA_UPDATE_TOKEN";
inline constexpr std::string_view kCredentialStoreUnavailable = "credential store unavailable";
inline constexpr std::string_view kCredentialNotText = "credential entry is not valid text";
// Longer preference keys and values never reach the store: the session bus drops the
// connection of a program that sends it a message past its limit.
inline constexpr std::size_t kMaxPreferenceKeyBytes = 1024;
inline constexpr std::size_t kMaxPreferenceValueBytes = 64 * 1024;

// What the commands act on.
struct CommandServices {
  CredentialStore& credentials;
  WindowHost& windows;
  ManagedState& state;
  GlobalShortcuts& shortcuts;
  // Asks the application to restart: the event loop ends, the clean-up runs and the
  // program starts again.
  std::function<void()> restart;
  // Reads an environment variable; nothing when it is not set.
  std::function<std::optional<std::string>(std::string_view name)> environment;
};

// The seven rows of the command table that are not about capture; `services` must outlive
// the table. A missing or ill-typed argument is answered with the argument error naming
// the command and the key, and the command does not run.
Status add_app_commands(bridge::CommandTable& table, CommandServices& services);

// The commands. The two reads never fail: they give the value, or nothing when there is none
// or it cannot be read; a stored value that is not UTF-8 (any program of the user can write
// one) never reaches the page: the token read then falls back to the environment variable.
// A key or value past its limit above is refused: "preference key longer than 1024 bytes",
// "preference value longer than 65536 bytes" (a read of such a key is a miss).
void restart_app(CommandServices& services);
bool get_overlay_enabled(CommandServices& services);
Status set_overlay_enabled(CommandServices& services, bool enabled);
std::optional<std::string> update_pref_get(CommandServices& services, std::string_view key);
Status update_pref_set(CommandServices& services, std::string_view key, std::string_view value);
Status update_pref_delete(CommandServices& services, std::string_view key);
std::optional<std::string> get_update_token(CommandServices& services);

}  // namespace orvia
