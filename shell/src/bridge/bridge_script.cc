#include "bridge/bridge_script.h"

#include <sodium.h>

#include "permissions/url_pattern.h"

namespace orvia::bridge {
namespace {

// Written so that nothing a page or a same-origin frame can replace later sees the
// secret: the built-ins are taken before any page script runs, the message text is put
// together by concatenation, and the secret appears in no function a page can print.
constexpr std::string_view kScriptHead = R"JS((function () {
  'use strict';
  var secret = )JS";

constexpr std::string_view kScriptTail = R"JS(;
  // A document that a page opened from its own memory (an object URL, shown in a document
  // window that shares the page's scripts) gets no bridge.
  if (window.location.protocol === 'blob:') return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.orvia;
  if (!channel || Object.prototype.hasOwnProperty.call(window, '__ORVIA_SHELL__')) return;
  var post = channel.postMessage;
  var apply = Reflect.apply;
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var NativePromise = Promise;
  var then = Promise.prototype.then;
  var defineProperty = Object.defineProperty;
  var location = window.location;
  var hrefOf = Object.getOwnPropertyDescriptor(location, 'href').get;
  var listeners = new Map();
  var mapGet = Map.prototype.get, mapSet = Map.prototype.set, mapDelete = Map.prototype.delete;
  var nextHandler = 1;

  function invoke(command, args) {
    return new NativePromise(function (resolve, reject) {
      var message;
      try {
        // The secret first and the arguments last, apart: the shell turns away a message
        // without the secret unread, and names the command when its arguments do not parse.
        message = secret + '{"command":' + stringify(String(command)) +
          ',"href":' + stringify(apply(hrefOf, location, [])) + '}\n' +
          (args === undefined ? '{}' : stringify(args));
      } catch (error) {
        reject('invalid args for command ' + command + ': ' + error);
        return;
      }
      apply(then, apply(post, channel, [message]), [function (reply) {
        var answer;
        try { answer = parse(reply); } catch (error) { reject('malformed answer of the shell'); return; }
        if (answer.ok) resolve(answer.value); else reject(answer.error);
      }, function (error) {
        reject(String(error && error.message !== undefined ? error.message : error));
      }]);
    });
  }

  function listen(event, handler) {
    if (typeof handler !== 'function') return NativePromise.reject('listen needs a handler function');
    var id = nextHandler++;
    apply(mapSet, listeners, [id, handler]);
    return apply(then, invoke('plugin:event|listen', { event: event, handler: id }), [function (eventId) {
      return function unlisten() {
        apply(mapDelete, listeners, [id]);
        apply(then, invoke('plugin:event|unlisten', { event: event, eventId: eventId }), [undefined, function () {}]);
      };
    }, function (error) {
      apply(mapDelete, listeners, [id]);
      throw error;
    }]);
  }

  function deliver(key, id, event) {
    if (key !== secret) return;
    var handler = apply(mapGet, listeners, [id]);
    if (handler) handler(event);
  }

  defineProperty(window, '__ORVIA_SHELL__', {
    value: Object.freeze({ invoke: invoke, listen: listen }),
    enumerable: false, writable: false, configurable: false
  });
  defineProperty(window, '__ORVIA_SHELL_EVENT__', {
    value: deliver, enumerable: false, writable: false, configurable: false
  });
})();
)JS";

bool equal_in_constant_time(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

std::string origin_of(std::string_view address) {
  if (const auto parts = permissions::split_url(address))
    return parts->scheme + "://" + parts->host + (parts->port.empty() ? "" : ":" + parts->port);
  return std::string(address.substr(0, address.find('#')));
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

std::string bridge_script(std::string_view secret) {
  return std::string(kScriptHead) + Json(std::string(secret)).dump() + std::string(kScriptTail);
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

bool same_origin(std::string_view a, std::string_view b) { return origin_of(a) == origin_of(b); }

}  // namespace orvia::bridge
