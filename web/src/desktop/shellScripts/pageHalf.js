// @ts-check
// The page's half of the shell's command bridge, run in the page's own script world of the top
// frame before any of the page's scripts: `window.__ORVIA_SHELL__`, which reaches the shell's
// half through the one message port that half hands this document. It knows no secret, so
// nothing a page script replaces later can learn one from it. The shell embeds this file and
// calls the function once per document; everything it uses is taken before the page can change it.
(function orviaBridgePage() {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__ORVIA_SHELL__')) return;
  const apply = Reflect.apply;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const NativePromise = Promise;
  const NativeEvent = Event;
  const defineProperty = Object.defineProperty;
  const addListener = EventTarget.prototype.addEventListener;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const portsOf = /** @type {(this: MessageEvent) => ReadonlyArray<MessagePort>} */ (
    /** @type {PropertyDescriptor} */ (Object.getOwnPropertyDescriptor(MessageEvent.prototype, 'ports')).get
  );
  const dataOf = /** @type {(this: MessageEvent) => unknown} */ (
    /** @type {PropertyDescriptor} */ (Object.getOwnPropertyDescriptor(MessageEvent.prototype, 'data')).get
  );
  const persistedOf = /** @type {(this: PageTransitionEvent) => boolean} */ (
    /** @type {PropertyDescriptor} */ (Object.getOwnPropertyDescriptor(PageTransitionEvent.prototype, 'persisted')).get
  );
  const postToPort = MessagePort.prototype.postMessage;
  const startPort = MessagePort.prototype.start;
  const mapGet = Map.prototype.get;
  const mapSet = Map.prototype.set;
  const mapDelete = Map.prototype.delete;
  const mapForEach = Map.prototype.forEach;
  const mapClear = Map.prototype.clear;
  /** @typedef {{ resolve: (value: unknown) => void, reject: (reason: string) => void }} Call */
  /** @type {Map<number, Call>} */
  const calls = new Map();
  /** @type {Map<number, (event: unknown) => void>} */
  const listeners = new Map();
  const unavailable = 'the shell bridge is not available in this frame';
  let nextCall = 1;
  let nextHandler = 1;
  /** @type {MessagePort | null} */
  let port = null;

  /** @param {MessageEvent} event */
  function answered(event) {
    const data = /** @type {Record<string, unknown> | null} */ (apply(dataOf, event, []));
    if (!data || typeof data !== 'object') return;
    if (typeof data.handler === 'number') {
      const handler = apply(mapGet, listeners, [data.handler]);
      if (handler) handler(data.event);
      return;
    }
    const call = /** @type {Call | undefined} */ (apply(mapGet, calls, [data.call]));
    if (!call) return;
    apply(mapDelete, calls, [data.call]);
    if (typeof data.failure === 'string') {
      call.reject(data.failure);
      return;
    }
    /** @type {{ ok: boolean, value?: unknown, error?: string }} */
    let answer;
    try {
      answer = parse(String(data.reply));
    } catch {
      call.reject('malformed answer of the shell');
      return;
    }
    if (answer.ok) call.resolve(answer.value);
    else call.reject(String(answer.error));
  }

  // Takes the first port the shell's half hands to this document, and says so: the shell's half
  // then hands no other.
  /** @param {Event} event */
  function handedOver(event) {
    const ports = apply(portsOf, event, []);
    if (port || !ports || ports.length !== 1) return;
    port = ports[0];
    apply(addListener, port, ['message', answered]);
    apply(startPort, port, []);
    apply(postToPort, port, [{ taken: true }]);
  }
  apply(addListener, window, ['orvia-shell-port', handedOver, true]);

  // A document put aside (the back-forward cache) loses its port, and the calls under way are
  // answered as the bridge's absence; shown again, it asks for a new port.
  apply(addListener, window, [
    'pagehide',
    function () {
      port = null;
      apply(mapForEach, calls, [/** @param {Call} call */ (call) => call.reject(unavailable)]);
      apply(mapClear, calls, []);
    },
    true,
  ]);
  apply(addListener, window, [
    'pageshow',
    /** @param {PageTransitionEvent} event */
    function (event) {
      if (apply(persistedOf, event, [])) apply(dispatch, window, [new NativeEvent('orvia-shell-ready')]);
    },
    true,
  ]);
  // The shell's half answers with a port if it ran before this script.
  apply(dispatch, window, [new NativeEvent('orvia-shell-ready')]);

  /**
   * @param {string} command
   * @param {unknown} [args]
   * @returns {Promise<unknown>}
   */
  function invoke(command, args) {
    return new NativePromise(function (resolve, reject) {
      let text;
      try {
        text = args === undefined ? '{}' : stringify(args);
      } catch (error) {
        reject('invalid args for command ' + command + ': ' + error);
        return;
      }
      if (!port) {
        reject(unavailable);
        return;
      }
      const id = nextCall++;
      apply(mapSet, calls, [id, { resolve: resolve, reject: reject }]);
      apply(postToPort, port, [{ call: id, command: String(command), args: text }]);
    });
  }

  /**
   * @param {string} event
   * @param {(event: unknown) => void} handler
   * @returns {Promise<() => void>}
   */
  function listen(event, handler) {
    if (typeof handler !== 'function') return NativePromise.reject('listen needs a handler function');
    const id = nextHandler++;
    apply(mapSet, listeners, [id, handler]);
    return invoke('plugin:event|listen', { event: event, handler: id }).then(
      function (eventId) {
        return function unlisten() {
          apply(mapDelete, listeners, [id]);
          invoke('plugin:event|unlisten', { event: event, eventId: eventId }).then(undefined, function () {});
        };
      },
      function (error) {
        apply(mapDelete, listeners, [id]);
        throw error;
      },
    );
  }

  defineProperty(window, '__ORVIA_SHELL__', {
    value: Object.freeze({ invoke: invoke, listen: listen }),
    enumerable: false,
    writable: false,
    configurable: false,
  });
});
