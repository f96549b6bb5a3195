// The page's end of the command bridge and the messages that cross it.
//
// The shell injects `bridge_script` into the top frame of each of its web views (never
// into iframes). It defines `window.__ORVIA_SHELL__` with
//   invoke(command, args) -> Promise: resolves with the JSON answer, rejects with the
//                                     error text;
//   listen(event, handler) -> Promise<unlisten>: `handler` gets {event, id, payload}.
// Each call is posted to the script message handler "orvia" as one text: the process's
// secret, which only this script knows, then {"command", "href"} as JSON, a line feed and the
// arguments as JSON. Frames that see the handler but not the secret are turned away before
// anything of their message is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.h"
#include "bridge/invoke_args.h"
#include "bridge/json.h"

namespace orvia::bridge {

inline constexpr std::string_view kMessageHandler = "orvia";

// A fresh random secret (64 hexadecimal digits); made once per process.
std::string make_bridge_secret();

std::string bridge_script(std::string_view secret);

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

// A script that hands `event` to the page's listener `handler`.
std::string event_delivery_script(std::string_view secret, std::int64_t handler, const Json& event);

// True when both addresses have the same origin (scheme, host and port); an address
// without an authority (such as "data:") only matches itself, its fragment aside.
bool same_origin(std::string_view a, std::string_view b);

}  // namespace orvia::bridge
