#include "bridge/bridge_script.h"

#include <sodium.h>

#include "bridge/page_scripts.h"

namespace orvia::bridge {
namespace {

// Both halves run only in the documents a window of the program may hold for its own: the
// program's pages, the engine's and the pages the shell loads itself (data:). A document window
// shares the page's scripts; its documents (an object URL, the empty page it may go on to) and
// any other (a file) get no bridge.
constexpr std::string_view kDocumentsGuard =
    "if (['orvia:', 'http:', 'data:'].indexOf(window.location.protocol) >= 0) {\n";

// The script that calls the function expression `script` with `arguments`, in the documents of
// the guard only.
std::string call_in_documents(std::string_view script, std::string_view arguments) {
  while (!script.empty() && (script.back() == '\n' || script.back() == ' '))
    script.remove_suffix(1);
  if (script.ends_with(';')) script.remove_suffix(1);
  return std::string(kDocumentsGuard) + std::string(script) + "(" + std::string(arguments) +
         ");\n}\n";
}

bool equal_in_constant_time(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

std::string make_bridge_secret() {
  unsigned char bytes[32];
  if (sodium_init() < 0) return {};  // an empty secret matches no message
  randombytes_buf(bytes, sizeof bytes);
  std::string hex(sizeof bytes * 2, '0');
  sodium_bin2hex(hex.data(), hex.size() + 1, bytes, sizeof bytes);
  return hex;
}

const std::string& bridge_page_script() {
  static const std::string script = call_in_documents(page_half_script(), "");
  return script;
}

std::string bridge_world_script(std::string_view secret) {
  const Json settings{{"secret", std::string(secret)}, {"maxArgsBytes", kMaxMessageBytes}};
  return call_in_documents(world_half_script(), settings.dump());
}

Result<BridgeMessage> read_bridge_message(std::string_view text, std::string_view secret) {
  if (secret.empty() || text.size() < secret.size() ||
      !equal_in_constant_time(text.substr(0, secret.size()), secret))
    return Error{"the shell bridge is not available in this frame"};
  if (text.size() > kMaxMessageBytes)
    return Error{"invalid invocation: the message is larger than " +
                 std::to_string(kMaxMessageBytes) + " bytes"};
  text.remove_prefix(secret.size());
  // JSON.stringify writes no line break of its own: the first one ends the header.
  const auto end_of_header = text.find('\n');
  const auto header = read_json(text.substr(0, end_of_header), 1);
  const auto command = header ? header.value().find("command") : Json::const_iterator();
  if (end_of_header == std::string_view::npos || !header || command == header.value().end() ||
      !command->is_string())
    return Error{"invalid invocation: no command"};
  BridgeMessage read;
  read.command = command->get<std::string>();
  if (const auto href = header.value().find("href");
      href != header.value().end() && href->is_string())
    read.document_address = href->get<std::string>();
  auto args = read_json(text.substr(end_of_header + 1), kMaxArgumentDepth);
  if (!args) return Error{"invalid args for command " + read.command + ": " + args.error()};
  read.args = std::move(args.value());
  return read;
}

std::string reply_envelope(const Answer& answer) {
  // Text that is not UTF-8 must not throw out of the reply (and the GLib callback). The keys
  // keep the order the envelope's text has always had; a reader of the raw reply may rely on it.
  const Json envelope = answer.ok() ? Json{{"ok", true}, {"value", answer.value()}}
                                    : Json{{"error", answer.error()}, {"ok", false}};
  return envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string event_delivery_script(std::string_view secret, std::int64_t handler,
                                  const Json& event) {
  return "window.__ORVIA_SHELL_EVENT__&&window.__ORVIA_SHELL_EVENT__(" +
         Json(std::string(secret)).dump() + "," + std::to_string(handler) + "," +
         event.dump(-1, ' ', false, Json::error_handler_t::replace) + ");";
}

}  // namespace orvia::bridge
