// The ten application commands that the web interface invokes over the command bridge,
// and `dispatch_app_command`, which recognises them and reads their arguments.
//
// The permission check has happened before any of this runs. Everything here runs on the
// main thread, one command at a time; a slow credential store blocks the event loop.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/managed_state.h"
#include "app/window_host.h"
#include "bridge/invoke_args.h"
#include "capture/screen_rect.h"
#include "commands/credential_store.h"
#include "commands/global_shortcuts.h"

namespace orvia {

inline constexpr std::string_view kOverlayShortcut = "alt+shift+w";
inline constexpr std::string_view kOverlayEntry = "overlay-enabled";
inline constexpr std::string_view kUpdateTokenEntry = "update-token";
inline constexpr std::string_view kUpdateTokenVariable = "ORVIA_UPDATE_TOKEN";
inline constexpr std::string_view kCredentialStoreUnavailable = "credential store unavailable";
inline constexpr std::string_view kCaptureUnavailable = "capture is not available in this build";

// The three capture commands, provided by the capture module when this build has one.
class CaptureCommands {
 public:
  virtual ~CaptureCommands() = default;
  virtual bridge::Answer open_region_select() = 0;
  virtual bridge::Answer get_capture_frame() = 0;
  virtual bridge::Answer crop_captured_region(const capture::ScreenRect& rect) = 0;
};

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
  // Null until this build can capture the screen: the capture commands then fail.
  CaptureCommands* capture = nullptr;
};

struct InvokeMessage {
  std::string_view command;
  const nlohmann::json& args;  // the named arguments (an object)
  std::function<void(bridge::Answer)> answer;
};

// Runs `message` when it names one of the ten commands and answers it; false, without
// answering, for any other name. A missing or ill-typed argument is answered with the
// argument error naming the command and the key, and the command does not run.
bool dispatch_app_command(CommandServices& services, const InvokeMessage& message);

// The commands. Those that can fail give nothing on success, or the error text.
void restart_app(CommandServices& services);
bool get_overlay_enabled(CommandServices& services);
std::optional<std::string> set_overlay_enabled(CommandServices& services, bool enabled);
std::optional<std::string> update_pref_get(CommandServices& services, std::string_view key);
std::optional<std::string> update_pref_set(CommandServices& services, std::string_view key,
                                           std::string_view value);
std::optional<std::string> update_pref_delete(CommandServices& services, std::string_view key);
std::optional<std::string> get_update_token(CommandServices& services);

}  // namespace orvia
