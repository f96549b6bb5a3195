import { afterEach, describe, expect, it } from 'vitest';
import SOURCE from './worldHalf.js?raw';

// The shell's half of the bridge as the shell runs it: the file's function expression, called with
// its settings, here in a page of its own for each test, whose program world holds the handler.
const LIMIT = 16;
const ADDRESS = 'orvia://app/index.html';
type Settings = { secret: string; maxArgsBytes: number };
const worldHalf = new Function('window', 'MessageEvent', `return (\n${SOURCE.trim().replace(/;$/, '')}\n);`) as (
  page: EventTarget,
  messageEvent: unknown,
) => (settings: Settings) => void;

// The event that hands a port, as the page's script reads it.
class PortEvent extends Event {
  readonly ports: readonly MessagePort[];
  constructor(type: string, init: { ports: MessagePort[] }) {
    super(type);
    this.ports = init.ports;
  }
}

const opened: MessagePort[] = [];
afterEach(() => {
  for (const port of opened.splice(0)) port.close();
});

/** A page with the shell's half run in it: the ports it handed, the texts it posted to the shell. */
function page() {
  const posted: string[] = [];
  const handed: MessagePort[] = [];
  const window = Object.assign(new EventTarget(), {
    location: { href: ADDRESS },
    webkit: {
      messageHandlers: {
        orvia: {
          postMessage: (text: string) => {
            posted.push(text);
            return Promise.resolve('{"ok":true,"value":"answered"}');
          },
        },
      },
    },
  });
  window.addEventListener('orvia-shell-port', (event) => {
    handed.push(...(event as PortEvent).ports);
    opened.push(...(event as PortEvent).ports);
  });
  worldHalf(window, PortEvent)({ secret: 'the-secret', maxArgsBytes: LIMIT });
  const deliver = (window as unknown as Record<string, unknown>).__ORVIA_SHELL_EVENT__ as (
    key: string,
    handler: number,
    event: unknown,
  ) => void;
  return { window, posted, handed, deliver };
}

/** The next message that reaches `port`. */
function next(port: MessagePort): Promise<unknown> {
  return new Promise((resolve) => {
    port.onmessage = (event) => resolve(event.data);
  });
}

/** A call through `port` that the shell's half is sure to have read once its answer came. */
async function call(port: MessagePort, id: number, args = '{}') {
  const answer = next(port);
  port.postMessage({ call: id, command: 'plugin:app|version', args });
  return answer;
}

describe("the shell's half of the bridge", () => {
  it.each([
    ['ASCII at the limit', 'x'.repeat(LIMIT - 2), true],
    ['"€" of three bytes each, at the limit', '€'.repeat(4), true],
    ['"€" past the limit in bytes though not in characters', '€'.repeat(5), false],
    ['pairs of surrogates of four bytes, past the limit', '😀'.repeat(4), false],
    ['pairs of surrogates of four bytes, within it', '😀'.repeat(3), true],
    ['lone surrogates of three bytes, past the limit', '\ud800'.repeat(5), false],
  ])('measures the arguments in UTF-8 bytes: %s', async (_case, value, passes) => {
    const { posted, handed } = page();
    const [port] = handed;
    port.postMessage({ taken: true });
    const args = JSON.stringify(value);
    expect(await call(port, 1, args)).toEqual({
      call: 1,
      reply: passes
        ? '{"ok":true,"value":"answered"}'
        : JSON.stringify({ ok: false, error: `invalid invocation: the message is larger than ${LIMIT} bytes` }),
    });
    expect(posted).toEqual(passes ? [`the-secret{"command":"plugin:app|version","href":"${ADDRESS}"}\n${args}`] : []);
  });

  it('hands the document one port: asked again before it is taken it replaces it, once taken it hands none', async () => {
    const { window, posted, handed } = page();
    expect(handed).toHaveLength(1);
    window.dispatchEvent(new Event('orvia-shell-ready'));
    expect(handed).toHaveLength(2);
    const [replaced, port] = handed;
    port.postMessage({ taken: true });
    // The replaced port reaches nothing; the taken one is answered.
    replaced.postMessage({ call: 8, command: 'plugin:app|version', args: '{}' });
    expect(await call(port, 7)).toEqual({ call: 7, reply: '{"ok":true,"value":"answered"}' });
    window.dispatchEvent(new Event('orvia-shell-ready'));
    expect(handed).toHaveLength(2);
    expect(posted).toHaveLength(1);
  });

  it('sends each event to the one port taken, and none once the document is put aside', async () => {
    const { window, handed, deliver } = page();
    const [port] = handed;
    port.postMessage({ taken: true });
    await call(port, 1);
    const event = next(port);
    deliver('not-the-secret', 1, { event: 'screenshot-captured' });
    deliver('the-secret', 2, { event: 'screenshot-captured' });
    expect(await event).toEqual({ handler: 2, event: { event: 'screenshot-captured' } });

    window.dispatchEvent(new Event('pagehide'));
    // Shown again, the document asks for a new port and gets one.
    window.dispatchEvent(new Event('orvia-shell-ready'));
    expect(handed).toHaveLength(2);
  });
});
