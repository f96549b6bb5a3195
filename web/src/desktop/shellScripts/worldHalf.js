// @ts-check
// The shell's half of its command bridge, run in the program's own script world of the top frame,
// the only world where the message handler "orvia" exists: no frame's scripts reach it. It hands
// the document one message port, adds the secret and the document's address to each call that
// comes through it, and forwards the shell's events to it. The shell embeds this file and calls
// the function once per document with its settings.
//
// Each call is posted as one text: the secret, then {"command", "href"} as JSON, a line feed and
// the arguments as JSON. The secret comes first and the arguments last: the shell turns away a
// message without the secret unread, and names the command when its arguments do not parse.
(function orviaBridgeWorld(/** @type {{ secret: string, maxArgsBytes: number }} */ settings) {
  'use strict';
  const secret = settings.secret;
  const limit = settings.maxArgsBytes;
  const handlers =
    /** @type {{ webkit?: { messageHandlers?: Record<string, { postMessage(message: string): Promise<string> }> } }} */ (
      /** @type {unknown} */ (window)
    ).webkit?.messageHandlers;
  const channel = handlers && handlers.orvia;
  if (!channel || Object.prototype.hasOwnProperty.call(window, '__ORVIA_SHELL_EVENT__')) return;
  const shell = channel;
  // The port handed to this document, and whether its page script took it. Until it is taken a
  // new request replaces it (the page script may have run after this one handed it over); once
  // taken no other is handed. A document put aside drops it.
  /** @type {MessagePort | null} */
  let port = null;
  let taken = false;

  /**
   * @param {MessagePort} to
   * @param {unknown} id
   * @param {string} reply
   */
  function answer(to, id, reply) {
    to.postMessage({ call: id, reply: reply });
  }

  // The UTF-8 length of `text` as the shell receives it, counted no further than past the limit.
  // No UTF-16 unit is longer than its UTF-8 bytes, so a text longer than the limit in units is too.
  /** @param {string} text */
  function utf8Length(text) {
    if (text.length > limit) return text.length;
    let bytes = text.length;
    if (bytes * 3 <= limit) return bytes;
    for (let i = 0; i < text.length && bytes <= limit; i++) {
      const unit = text.charCodeAt(i);
      if (unit < 0x80) continue;
      if (unit < 0x800) {
        bytes += 1;
      } else if ((unit & 0xfc00) === 0xd800 && (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
        bytes += 2; // a pair of surrogates: four bytes for its two units
        i++;
      } else {
        bytes += 2; // three bytes, a lone surrogate too (it arrives as U+FFFD)
      }
    }
    return bytes;
  }

  /**
   * @param {MessagePort} from
   * @param {unknown} data
   */
  function forward(from, data) {
    if (!data || typeof data !== 'object') return;
    const message = /** @type {Record<string, unknown>} */ (data);
    if (message.taken === true) {
      taken = true;
      return;
    }
    const id = message.call;
    const args = typeof message.args === 'string' ? message.args : '{}';
    // Refused before it is copied out to the shell, which takes no more.
    if (utf8Length(args) > limit) {
      const error = 'invalid invocation: the message is larger than ' + limit + ' bytes';
      answer(from, id, JSON.stringify({ ok: false, error: error }));
      return;
    }
    const text =
      secret +
      '{"command":' +
      JSON.stringify(String(message.command)) +
      ',"href":' +
      JSON.stringify(window.location.href) +
      '}\n' +
      args;
    shell.postMessage(text).then(
      function (reply) {
        answer(from, id, reply);
      },
      function (/** @type {unknown} */ error) {
        const text = error && typeof error === 'object' && 'message' in error ? String(error.message) : String(error);
        from.postMessage({ call: id, failure: text });
      },
    );
  }

  function drop() {
    if (port) port.close();
    port = null;
    taken = false;
  }

  function handOver() {
    if (taken) return;
    drop();
    const pair = new MessageChannel();
    const mine = pair.port1;
    mine.onmessage = function (event) {
      if (port === mine) forward(mine, event.data);
    };
    port = mine;
    window.dispatchEvent(new MessageEvent('orvia-shell-port', { ports: [pair.port2] }));
  }

  Object.defineProperty(window, '__ORVIA_SHELL_EVENT__', {
    /**
     * @param {string} key
     * @param {number} handler
     * @param {unknown} event
     */
    value: function (key, handler, event) {
      if (key !== secret || !port || !taken) return;
      port.postMessage({ handler: handler, event: event });
    },
    enumerable: false,
    writable: false,
    configurable: false,
  });
  window.addEventListener('orvia-shell-ready', handOver, true);
  window.addEventListener('pagehide', drop, true);
  handOver();
});
