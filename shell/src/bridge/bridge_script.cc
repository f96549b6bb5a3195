#include "bridge/bridge_script.h"

#include <sodium.h>

namespace orvia::bridge {
namespace {

// The page's half, run in the page's own script world: `window.__ORVIA_SHELL__`, which reaches
// the shell's half through a message port only the top frame's document can be handed. It knows
// no secret, so nothing a page script replaces later can learn one from it.
constexpr std::string_view kPageScript = R"JS((function () {
  'use strict';
  DOCUMENTS
  if (Object.prototype.hasOwnProperty.call(window, '__ORVIA_SHELL__')) return;
  var apply = Reflect.apply;
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var NativePromise = Promise;
  var NativeEvent = Event;
  var defineProperty = Object.defineProperty;
  var addListener = EventTarget.prototype.addEventListener;
  var removeListener = EventTarget.prototype.removeEventListener;
  var dispatch = EventTarget.prototype.dispatchEvent;
  var portsOf = Object.getOwnPropertyDescriptor(MessageEvent.prototype, 'ports').get;
  var dataOf = Object.getOwnPropertyDescriptor(MessageEvent.prototype, 'data').get;
  var postToPort = MessagePort.prototype.postMessage;
  var startPort = MessagePort.prototype.start;
  var mapGet = Map.prototype.get, mapSet = Map.prototype.set, mapDelete = Map.prototype.delete;
  var calls = new Map();
  var listeners = new Map();
  var nextCall = 1;
  var nextHandler = 1;
  var port = null;

  function answered(event) {
    var data = apply(dataOf, event, []);
    if (!data || typeof data !== 'object') return;
    if (typeof data.handler === 'number') {
      var handler = apply(mapGet, listeners, [data.handler]);
      if (handler) handler(data.event);
      return;
    }
    var call = apply(mapGet, calls, [data.call]);
    if (!call) return;
    apply(mapDelete, calls, [data.call]);
    if (typeof data.failure === 'string') { call.reject(data.failure); return; }
    var answer;
    try { answer = parse(data.reply); } catch (error) { call.reject('malformed answer of the shell'); return; }
    if (answer.ok) call.resolve(answer.value); else call.reject(answer.error);
  }

  // Takes the first port the shell's half hands to this document.
  function handedOver(event) {
    var ports = apply(portsOf, event, []);
    if (port || !ports || ports.length !== 1) return;
    port = ports[0];
    apply(removeListener, window, ['orvia-shell-port', handedOver, true]);
    apply(addListener, port, ['message', answered]);
    apply(startPort, port, []);
  }
  apply(addListener, window, ['orvia-shell-port', handedOver, true]);
  // The shell's half answers with a port if it ran before this script.
  apply(dispatch, window, [new NativeEvent('orvia-shell-ready')]);

  function invoke(command, args) {
    return new NativePromise(function (resolve, reject) {
      var text;
      try {
        text = args === undefined ? '{}' : stringify(args);
      } catch (error) {
        reject('invalid args for command ' + command + ': ' + error);
        return;
      }
      if (!port) { reject('the shell bridge is not available in this frame'); return; }
      var id = nextCall++;
      apply(mapSet, calls, [id, { resolve: resolve, reject: reject }]);
      apply(postToPort, port, [{ call: id, command: String(command), args: text }]);
    });
  }

  function listen(event, handler) {
    if (typeof handler !== 'function') return NativePromise.reject('listen needs a handler function');
    var id = nextHandler++;
    apply(mapSet, listeners, [id, handler]);
    return invoke('plugin:event|listen', { event: event, handler: id }).then(function (eventId) {
      return function unlisten() {
        apply(mapDelete, listeners, [id]);
        invoke('plugin:event|unlisten', { event: event, eventId: eventId }).then(undefined, function () {});
      };
    }, function (error) {
      apply(mapDelete, listeners, [id]);
      throw error;
    });
  }

  defineProperty(window, '__ORVIA_SHELL__', {
    value: Object.freeze({ invoke: invoke, listen: listen }),
    enumerable: false, writable: false, configurable: false
  });
})();
)JS";

// The shell's half, run in the program's own script world of the top frame, the only world where
// the message handler exists: no frame's scripts reach it. It hands the page a port, adds the
// secret and the document's address to each call and forwards the shell's events.
constexpr std::string_view kWorldScriptHead = R"JS((function () {
  'use strict';
  var secret = )JS";

constexpr std::string_view kWorldScriptTail = R"JS(;
  DOCUMENTS
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.orvia;
  if (!channel || window.__ORVIA_SHELL_EVENT__) return;
  var ports = [];

  function answer(port, id, reply) { port.postMessage({ call: id, reply: reply }); }

  function forward(port, data) {
    if (!data || typeof data !== 'object') return;
    var id = data.call;
    var args = typeof data.args === 'string' ? data.args : '{}';
    // Longer in UTF-16 units than the shell takes in bytes: refused before it is copied out.
    if (args.length > LIMIT) {
      answer(port, id, JSON.stringify({ ok: false, error: 'invalid invocation: the message is larger than ' + LIMIT + ' bytes' }));
      return;
    }
    // The secret first and the arguments last, apart: the shell turns away a message without
    // the secret unread, and names the command when its arguments do not parse.
    var message = secret + '{"command":' + JSON.stringify(String(data.command)) +
      ',"href":' + JSON.stringify(window.location.href) + '}\n' + args;
    channel.postMessage(message).then(function (reply) { answer(port, id, reply); }, function (error) {
      port.postMessage({ call: id, failure: String(error && error.message !== undefined ? error.message : error) });
    });
  }

  function handOver() {
    var pair = new MessageChannel();
    pair.port1.onmessage = function (event) { forward(pair.port1, event.data); };
    ports.push(pair.port1);
    window.dispatchEvent(new MessageEvent('orvia-shell-port', { ports: [pair.port2] }));
  }

  Object.defineProperty(window, '__ORVIA_SHELL_EVENT__', {
    value: function (key, handler, event) {
      if (key !== secret) return;
      for (var i = 0; i < ports.length; i++) ports[i].postMessage({ handler: handler, event: event });
    },
    enumerable: false, writable: false, configurable: false
  });
  window.addEventListener('orvia-shell-ready', handOver, true);
  handOver();
})();
)JS";

// Both halves run only in the documents a window of the program may hold for its own: the
// program's pages, the engine's and the pages the shell loads itself (data:). A document window
// shares the page's scripts; its documents (an object URL, the empty page it may go on to) and
// any other (a file) get no bridge.
constexpr std::string_view kDocumentsGuard =
    "if (['orvia:', 'http:', 'data:'].indexOf(window.location.protocol) < 0) return;";

// `script` with its DOCUMENTS line the guard.
std::string with_documents_guard(std::string_view script) {
  std::string out(script);
  out.replace(out.find("DOCUMENTS"), 9, kDocumentsGuard);
  return out;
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
  static const std::string script = with_documents_guard(kPageScript);
  return script;
}

std::string bridge_world_script(std::string_view secret) {
  std::string tail(kWorldScriptTail);
  const std::string limit = std::to_string(kMaxMessageBytes);
  for (auto at = tail.find("LIMIT"); at != std::string::npos; at = tail.find("LIMIT", at))
    tail.replace(at, 5, limit);
  return std::string(kWorldScriptHead) + Json(std::string(secret)).dump() +
         with_documents_guard(tail);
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
