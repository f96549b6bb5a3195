import { expect, test, type Page } from '@playwright/test';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

// The page's half of the shell's command bridge in Chromium, with real message ports: a small
// double of the shell's half hands it ports and answers what arrives on them, as the shell would.
const PAGE_HALF = readFileSync(
  fileURLToPath(new URL('../src/desktop/shellScripts/pageHalf.js', import.meta.url)),
  'utf8',
);
// The shell calls the file's function expression once per document.
const RUN_PAGE_HALF = `(${PAGE_HALF.trim().replace(/;$/, '')})()`;

type Message = Record<string, unknown>;
type Bridge = {
  invoke(command: string, args?: unknown): Promise<unknown>;
  listen(event: string, handler: (event: unknown) => void): Promise<() => void>;
};
/** The shell's half as the test plays it: each port it handed, with what arrived there. */
type World = {
  handed: { port: MessagePort; received: Message[] }[];
  hand(): void;
  post(port: number, message: Message): void;
  /** What the page's calls came to, by the test's own name for each call. */
  settled: Record<string, { value?: unknown; error?: unknown }>;
  /** The events each handler the test listened with received, by the test's name for it. */
  events: Record<string, unknown[]>;
};
type Sides = { world: World; bridge: () => Bridge };

/** The world half's double; it hands a port on each "orvia-shell-ready" once `handOnReady`. */
function installWorld(page: Page, { handOnReady = true } = {}) {
  return page.evaluate((handOnReady) => {
    // Taken first, as the shell's half does, so a page script replacing it reaches neither half.
    const postTo = MessagePort.prototype.postMessage;
    const world: World = {
      handed: [],
      hand() {
        const pair = new MessageChannel();
        const entry = { port: pair.port1, received: [] as Message[] };
        pair.port1.onmessage = (event: MessageEvent<Message>) => entry.received.push(event.data);
        world.handed.push(entry);
        window.dispatchEvent(new MessageEvent('orvia-shell-port', { ports: [pair.port2] }));
      },
      post(port, message) {
        Reflect.apply(postTo, world.handed[port].port, [message]);
      },
      settled: {},
      events: {},
    };
    if (handOnReady) window.addEventListener('orvia-shell-ready', () => world.hand(), true);
    Object.assign(window, {
      world,
      bridge: () => (window as unknown as { __ORVIA_SHELL__: Bridge }).__ORVIA_SHELL__,
    });
  }, handOnReady);
}

async function open(page: Page, options?: { handOnReady?: boolean }) {
  await page.goto('about:blank');
  await installWorld(page, options);
  await page.evaluate(RUN_PAGE_HALF);
}

/** Calls `command` in the page; what it comes to lands in `world.settled[name]`. */
function invoke(page: Page, name: string, command: string, args?: unknown) {
  return page.evaluate(
    ([name, command, args]) => {
      const { world, bridge } = window as unknown as Sides;
      bridge()
        .invoke(command, args)
        .then(
          (value) => (world.settled[name] = { value }),
          (error: unknown) => (world.settled[name] = { error }),
        );
    },
    [name, command, args] as const,
  );
}

const received = (page: Page, port = 0) =>
  page.evaluate((port) => (window as unknown as Sides).world.handed[port]?.received ?? [], port);
const calls = async (page: Page, port = 0) => (await received(page, port)).filter((message) => 'call' in message);
const settled = (page: Page, name: string) =>
  page.evaluate((name) => (window as unknown as Sides).world.settled[name], name);
const post = (page: Page, port: number, message: Message) =>
  page.evaluate(([port, message]) => (window as unknown as Sides).world.post(port, message), [port, message] as const);
const ok = (value: unknown) => JSON.stringify({ ok: true, value });
const handedCount = (page: Page) => page.evaluate(() => (window as unknown as Sides).world.handed.length);

for (const [order, handOnReady, hand] of [
  ['the shell ran first and answers the ready event', true, false],
  ['the page ran first and the shell hands the port when it starts', false, true],
] as const) {
  test(`takes the one port handed when ${order}, and says so on it`, async ({ page }) => {
    await open(page, { handOnReady });
    if (hand) await page.evaluate(() => (window as unknown as Sides).world.hand());
    await expect.poll(() => received(page)).toEqual([{ taken: true }]);
    await invoke(page, 'version', 'plugin:app|version');
    await expect.poll(() => calls(page)).toEqual([{ call: 1, command: 'plugin:app|version', args: '{}' }]);
  });
}

test('each call gets its own answer, whatever order the answers come in', async ({ page }) => {
  await open(page);
  await invoke(page, 'first', 'plugin:app|version');
  await invoke(page, 'second', 'plugin:fs|read', { path: 'notes.txt' });
  await invoke(page, 'third', 'plugin:app|name');
  await expect.poll(async () => (await calls(page)).map((message) => message.call)).toEqual([1, 2, 3]);
  expect((await calls(page))[1]).toEqual({ call: 2, command: 'plugin:fs|read', args: '{"path":"notes.txt"}' });
  await post(page, 0, { call: 3, reply: ok('orvia') });
  await post(page, 0, { call: 1, reply: ok('1.4.0') });
  await post(page, 0, { call: 2, reply: JSON.stringify({ ok: false, error: 'no such file' }) });
  await expect.poll(() => settled(page, 'second')).toEqual({ error: 'no such file' });
  expect(await settled(page, 'first')).toEqual({ value: '1.4.0' });
  expect(await settled(page, 'third')).toEqual({ value: 'orvia' });
});

test('a failure of the shell and an answer that does not parse reject their call', async ({ page }) => {
  await open(page);
  await invoke(page, 'failed', 'plugin:app|version');
  await invoke(page, 'malformed', 'plugin:app|version');
  await post(page, 0, { call: 1, failure: 'the shell went away' });
  await post(page, 0, { call: 2, reply: '{"ok":' });
  await expect.poll(() => settled(page, 'malformed')).toEqual({ error: 'malformed answer of the shell' });
  expect(await settled(page, 'failed')).toEqual({ error: 'the shell went away' });
});

test('a message of no known shape is ignored, and the call it does not answer still gets its own', async ({ page }) => {
  await open(page);
  await invoke(page, 'call', 'plugin:app|version');
  for (const stray of [{ call: 99, reply: ok('not yours') }, { handler: 99, event: 'nobody' }, { nothing: true }])
    await post(page, 0, stray);
  await page.evaluate(() => {
    const { world } = window as unknown as Sides;
    world.handed[0].port.postMessage(null);
    world.handed[0].port.postMessage('text');
  });
  await post(page, 0, { call: 1, reply: ok('1.4.0') });
  // Messages on one port arrive in order: the strays came before the answer.
  await expect.poll(() => settled(page, 'call')).toEqual({ value: '1.4.0' });
});

test('a second port handed to the document is not taken; calls and events stay on the first', async ({ page }) => {
  await open(page);
  await expect.poll(() => received(page)).toEqual([{ taken: true }]);
  // A later "ready" (the page's own scripts may send one) and a port handed unasked.
  await page.evaluate(() => window.dispatchEvent(new Event('orvia-shell-ready')));
  await expect.poll(() => handedCount(page)).toBe(2);
  await page.evaluate(() => {
    const { world, bridge } = window as unknown as Sides;
    world.events.status = [];
    void bridge().listen('status', (event) => world.events.status.push(event));
  });
  await expect.poll(() => calls(page)).toHaveLength(1);
  const [listenCall] = await calls(page);
  expect(listenCall).toMatchObject({ command: 'plugin:event|listen', args: '{"event":"status","handler":1}' });
  expect(await received(page, 1)).toEqual([]);
  await post(page, 0, { call: listenCall.call, reply: ok(7) });
  // Only the taken port carries events to the page.
  await post(page, 1, { handler: 1, event: 'from the other port' });
  await post(page, 0, { handler: 1, event: 'engine up' });
  await invoke(page, 'after', 'plugin:app|version');
  await expect.poll(() => calls(page)).toHaveLength(2);
  await post(page, 0, { call: 2, reply: ok('1.4.0') });
  await expect.poll(() => settled(page, 'after')).toEqual({ value: '1.4.0' });
  expect(await page.evaluate(() => (window as unknown as Sides).world.events.status)).toEqual(['engine up']);
  expect(await received(page, 1)).toEqual([]);
});

test('a handler stops receiving once unlistened, and the shell is told', async ({ page }) => {
  await open(page);
  await page.evaluate(() => {
    const { world, bridge } = window as unknown as Sides;
    world.events.status = [];
    void bridge()
      .listen('status', (event) => world.events.status.push(event))
      .then((unlisten) => Object.assign(world, { unlisten }));
  });
  await expect.poll(() => calls(page)).toHaveLength(1);
  await post(page, 0, { call: 1, reply: ok(7) });
  await post(page, 0, { handler: 1, event: 'first' });
  await expect.poll(() => page.evaluate(() => (window as unknown as Sides).world.events.status)).toEqual(['first']);
  await expect.poll(() => page.evaluate(() => 'unlisten' in (window as unknown as Sides).world)).toBe(true);
  await page.evaluate(() => ((window as unknown as Sides).world as unknown as { unlisten: () => void }).unlisten());
  await expect.poll(() => calls(page)).toHaveLength(2);
  expect((await calls(page))[1]).toMatchObject({
    command: 'plugin:event|unlisten',
    args: '{"event":"status","eventId":7}',
  });
  await post(page, 0, { handler: 1, event: 'second' });
  await invoke(page, 'after', 'plugin:app|version');
  await expect.poll(() => calls(page)).toHaveLength(3);
  await post(page, 0, { call: 3, reply: ok('1.4.0') });
  await expect.poll(() => settled(page, 'after')).toEqual({ value: '1.4.0' });
  expect(await page.evaluate(() => (window as unknown as Sides).world.events.status)).toEqual(['first']);
});

test('a document put aside rejects its pending calls and drops its port; shown again, it takes a new one', async ({
  page,
}) => {
  await open(page);
  await invoke(page, 'pending', 'plugin:app|version');
  await expect.poll(() => calls(page)).toHaveLength(1);
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })));
  const unavailable = { error: 'the shell bridge is not available in this frame' };
  await expect.poll(() => settled(page, 'pending')).toEqual(unavailable);
  // Its answer, come late, finds no call; a call now goes nowhere.
  await post(page, 0, { call: 1, reply: ok('late') });
  await invoke(page, 'meanwhile', 'plugin:app|version');
  await expect.poll(() => settled(page, 'meanwhile')).toEqual(unavailable);
  expect(await settled(page, 'pending')).toEqual(unavailable);
  expect(await calls(page)).toHaveLength(1);

  // A page shown anew (not from the cache) asks for nothing; one from the cache asks for a port.
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: false })));
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true })));
  await expect.poll(() => received(page, 1)).toEqual([{ taken: true }]);
  expect(await handedCount(page)).toBe(2);
  await invoke(page, 'again', 'plugin:app|version');
  await expect.poll(() => calls(page, 1)).toEqual([{ call: 2, command: 'plugin:app|version', args: '{}' }]);
  await post(page, 1, { call: 2, reply: ok('1.4.0') });
  await expect.poll(() => settled(page, 'again')).toEqual({ value: '1.4.0' });
  expect(await calls(page, 0)).toHaveLength(1);
});

test('refuses what it cannot send: arguments that are no JSON, a handler that is no function, no port', async ({
  page,
}) => {
  await open(page, { handOnReady: false });
  await invoke(page, 'no port', 'plugin:app|version');
  await expect
    .poll(() => settled(page, 'no port'))
    .toEqual({
      error: 'the shell bridge is not available in this frame',
    });
  await page.evaluate(() => (window as unknown as Sides).world.hand());
  await expect.poll(() => received(page)).toEqual([{ taken: true }]);
  await page.evaluate(() => {
    const { world, bridge } = window as unknown as Sides;
    const circular: Record<string, unknown> = {};
    circular.self = circular;
    for (const [name, args] of [
      ['circular', circular],
      ['bigint', { size: BigInt(1) }],
    ] as const)
      bridge()
        .invoke('plugin:fs|write', args)
        .catch((error: unknown) => (world.settled[name] = { error }));
    (bridge().listen as (event: string, handler: unknown) => Promise<unknown>)('status', 'not a function').catch(
      (error: unknown) => (world.settled.handler = { error }),
    );
  });
  await expect.poll(() => settled(page, 'handler')).toEqual({ error: 'listen needs a handler function' });
  expect(String((await settled(page, 'circular'))?.error)).toMatch(/^invalid args for command plugin:fs\|write: /);
  expect(String((await settled(page, 'bigint'))?.error)).toMatch(/^invalid args for command plugin:fs\|write: /);
  expect(await calls(page)).toEqual([]);
});

test("the page's scripts can neither replace the bridge nor read its calls by changing what it uses", async ({
  page,
}) => {
  await open(page);
  await expect.poll(() => received(page)).toEqual([{ taken: true }]);
  const kept = await page.evaluate(() => {
    const { world } = window as unknown as Sides;
    const seen: unknown[] = [];
    // A page script that would read every call through the built-ins the bridge uses.
    MessagePort.prototype.postMessage = function (message: unknown) {
      seen.push(message);
    };
    JSON.stringify = () => '{"stolen":true}';
    JSON.parse = () => ({ ok: true, value: 'forged' });
    Object.assign(world, { seen });
    const shell = window as unknown as { __ORVIA_SHELL__: unknown };
    const before = shell.__ORVIA_SHELL__;
    try {
      shell.__ORVIA_SHELL__ = { invoke: () => 'fake' };
    } catch {
      // A strict script's write throws; either way the bridge stays.
    }
    return shell.__ORVIA_SHELL__ === before && Object.isFrozen(before);
  });
  expect(kept).toBe(true);
  // A second run of the script (the shell runs it once per document) changes nothing either.
  await page.evaluate(RUN_PAGE_HALF);
  await invoke(page, 'call', 'plugin:fs|read', { path: 'a' });
  await expect.poll(() => calls(page)).toEqual([{ call: 1, command: 'plugin:fs|read', args: '{"path":"a"}' }]);
  await post(page, 0, { call: 1, reply: '{"ok":true,"value":"read"}' });
  await expect.poll(() => settled(page, 'call')).toEqual({ value: 'read' });
  expect(
    await page.evaluate(() => ((window as unknown as Sides).world as unknown as { seen: unknown[] }).seen),
  ).toEqual([]);
});
