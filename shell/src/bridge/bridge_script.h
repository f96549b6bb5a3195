// The page's end of the command bridge and the messages that cross it.
//
// The shell injects two scripts into the top frame of each of its web views (never into
// iframes), both kept as JavaScript in web/src/desktop/shellScripts/ (page_scripts.h).
// `bridge_page_script` runs in the page's world and defines `window.__ORVIA_SHELL__`:
//   invoke(command, args) -> Promise: resolves with the JSON answer, rejects with the
//                                     error text;
//   listen(event, handler) -> Promise<unlisten>: `handler` gets {event, id, payload}.
// `bridge_world_script` runs in the program's own script world (`kScriptWorld`), the only world
// where the script message handler "orvia" exists, so no frame's scripts see it. It hands the
// document one message port (in an "orvia-shell-port" event dispatched on the top frame's
// window), which it drops when the document is put aside, and posts each call that comes through
// it as one text: the process's secret, which only this script knows, then {"command", "href"} as
// JSON, a line feed and the arguments as JSON. Arguments longer than kMaxMessageBytes in UTF-8 are
// refused there. A message without the secret is turned away before anything of it is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.h"
#include "bridge/invoke_args.h"
#include "bridge/json.h"

namespace orvia::bridge {

inline constexpr std::string_view kMessageHandler = "orvia";
inline constexpr std::string_view kScriptWorld = "orvia-bridge";

// A fresh random secret (64 hexadecimal digits); made once per process.
std::string make_bridge_secret();

// Both run only in documents of the program's pages, the engine's and the shell's own data:
// loads; a document of any other scheme (blob:, about:, file:) gets neither.
const std::string& bridge_page_script();
std::string bridge_world_script(std::string_view secret);

struct BridgeMessage {
  std::string command;
  Json args;
  // The address of the document that posted the message, as it reported it.
  std::string document_address;
};

// Messages longer than this are refused unread.
inline constexpr std::size_t kMaxMessageBytes = 16 * 1024 * 1024;

// Reads one posted message. Fails, without looking at the rest, when it does not begin with
// `secret`; arguments that do not parse fail as invalid arguments of the command.
Result<BridgeMessage> read_bridge_message(std::string_view text, std::string_view secret);

// The answer as the script expects it: {"ok": true, "value": ...} or {"ok": false, "error": ...}.
std::string reply_envelope(const Answer& answer);

// A script, run in `kScriptWorld`, that hands `event` to the page's listener `handler`.
std::string event_delivery_script(std::string_view secret, std::int64_t handler, const Json& event);

}  // namespace orvia::bridge
