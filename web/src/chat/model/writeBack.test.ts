import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { chatTreeBody, type ChatTree, type ChatTreeAnswer, type SaveChatsOptions } from '../../api';
import { ChatTreeWriteBack, retryDelay, sameBytes } from './writeBack';

/** The engine's copy as the client's read gives it: the body and the tree it holds. */
const answerOf = async (body: Blob): Promise<ChatTreeAnswer> => ({
  body,
  tree: JSON.parse(await body.text()) as ChatTree,
});

const treeNamed = (name: string): ChatTree => ({
  workspaces: [{ id: 'w1', name, chats: [{ id: 'c1', title: 'New chat', turns: [] }] }],
  activeWorkspaceId: 'w1',
  activeChatId: 'c1',
});

interface Save {
  tree: ChatTree;
  options?: SaveChatsOptions;
  ok(): Promise<void>;
  fail(): Promise<void>;
}

function setup() {
  const saves: Save[] = [];
  const writeBack = new ChatTreeWriteBack(
    (tree, options) =>
      new Promise<void>((resolve, reject) => {
        saves.push({
          tree,
          options,
          ok: async () => {
            resolve();
            await vi.advanceTimersByTimeAsync(0);
          },
          fail: async () => {
            reject(new Error('save chats: 500'));
            await vi.advanceTimersByTimeAsync(0);
          },
        });
      }),
  );
  // The engine's tree, loaded before anything is written.
  writeBack.loaded(treeNamed('engine'));
  // Each time `failing` turns.
  const changes = vi.fn();
  let failing = writeBack.failing;
  writeBack.subscribe(() => {
    if (writeBack.failing !== failing) changes((failing = writeBack.failing));
  });
  const names = () => saves.map((save) => save.tree.workspaces[0].name);
  const wait = async (ms: number) => {
    await vi.advanceTimersByTimeAsync(ms);
  };
  return { writeBack, saves, names, changes, wait };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('a start with nothing to write', () => {
  it('encodes nothing of the history', async () => {
    const chats = Array.from({ length: 200 }, (_, i) => ({ id: `c${i}`, title: `Chat ${i}`, turns: [] }));
    const tree: ChatTree = {
      workspaces: [{ id: 'w1', name: 'w', chats }],
      activeWorkspaceId: 'w1',
      activeChatId: 'c0',
    };
    const stringify = vi.spyOn(JSON, 'stringify');
    new ChatTreeWriteBack(() => Promise.resolve()).loaded(tree);
    await vi.advanceTimersByTimeAsync(5000);
    const encoded = stringify.mock.calls.filter(([value]) => value === tree || chats.includes(value as never));
    stringify.mockRestore();
    expect(encoded).toHaveLength(0);
  });
});

describe('retryDelay', () => {
  it.each([
    [1, 1000],
    [2, 2000],
    [3, 4000],
    [5, 16_000],
    [6, 30_000],
    [12, 30_000],
  ])('after %i failed saves in a row waits %i ms', (failures, ms) => {
    expect(retryDelay(failures)).toBe(ms);
  });
});

describe('a failed save', () => {
  it('is tried again 1 s, 2 s and 4 s later until one succeeds, and is failing until then', async () => {
    const { writeBack, saves, changes, wait } = setup();
    writeBack.schedule(treeNamed('A'));
    await wait(400);
    await saves[0].fail();
    expect(writeBack.failing).toBe(true);
    expect(changes).toHaveBeenCalledTimes(1);

    for (const [index, delay] of [
      [1, 1000],
      [2, 2000],
      [3, 4000],
    ]) {
      await wait(delay - 1);
      expect(saves).toHaveLength(index);
      await wait(1);
      expect(saves).toHaveLength(index + 1);
      if (index < 3) await saves[index].fail();
    }
    await saves[3].ok();
    expect(writeBack.failing).toBe(false);
    expect(changes).toHaveBeenCalledTimes(2);
    await wait(60_000);
    expect(saves).toHaveLength(4);
  });

  it('sends the tree as it is by then; a change in the wait writes after the quiet time, the wait grows on', async () => {
    const { writeBack, saves, names, wait } = setup();
    writeBack.schedule(treeNamed('A'));
    await wait(400);
    await saves[0].fail();
    await wait(500);
    writeBack.schedule(treeNamed('B'));
    await wait(400);
    expect(names()).toEqual(['A', 'B']);
    await saves[1].fail();
    await wait(1999);
    expect(saves).toHaveLength(2);
    await wait(1);
    expect(names()).toEqual(['A', 'B', 'B']);
  });

  it('is no longer retried once the writer stopped', async () => {
    const { writeBack, saves, wait } = setup();
    writeBack.schedule(treeNamed('A'));
    await wait(400);
    writeBack.stop();
    await saves[0].fail();
    await wait(60_000);
    expect(saves).toHaveLength(1);
  });

  it('ending after a newer keepalive save succeeded changes nothing', async () => {
    const { writeBack, saves, wait } = setup();
    writeBack.schedule(treeNamed('A'));
    await wait(400);
    writeBack.schedule(treeNamed('B'));
    writeBack.flush({ keepalive: true });
    await saves[1].ok();
    await saves[0].fail();
    expect(writeBack.failing).toBe(false);
    await wait(60_000);
    expect(saves).toHaveLength(2);
  });
});

describe('one save at a time', () => {
  it.each<[string, 'ok' | 'fail', number]>([
    ['succeeded', 'ok', 0],
    ['failed', 'fail', 1000],
  ])(
    'a change made while a save is on its way is sent once that save %s, as the tree is by then',
    async (_name, end, after) => {
      const { writeBack, saves, names, wait } = setup();
      writeBack.schedule(treeNamed('A'));
      await wait(400);
      writeBack.schedule(treeNamed('B'));
      await wait(400);
      writeBack.schedule(treeNamed('C'));
      await wait(400);
      expect(names()).toEqual(['A']);
      await saves[0][end]();
      await wait(after);
      expect(names()).toEqual(['A', 'C']);
      expect(writeBack.unsaved).toBe(true);
      await saves[1].ok();
      expect(writeBack.unsaved).toBe(false);
      await wait(60_000);
      expect(names()).toEqual(['A', 'C']);
    },
  );

  it('a save that hangs shows the sign after 10 s, is ended at its time limit and tried again', async () => {
    const { writeBack, saves, names, wait } = setup();
    writeBack.schedule(treeNamed('A'));
    await wait(400);
    await wait(10_000 - 1);
    expect(writeBack.retrying).toBe(false);
    await wait(1);
    expect([writeBack.retrying, writeBack.failing]).toEqual([true, false]);
    expect(saves[0].options?.signal?.aborted).toBe(false);
    await wait(30_000 - 10_000);
    expect(saves[0].options?.signal?.aborted).toBe(true);
    // The stand-in save ends as fetch does when its signal fires.
    await saves[0].fail();
    expect([writeBack.retrying, writeBack.failing]).toEqual([true, true]);
    await wait(1000);
    expect(names()).toEqual(['A', 'A']);
    await saves[1].ok();
    expect(writeBack.retrying).toBe(false);
  });

  it('a read of the engine copy that hangs before a save is ended at the time limit, and the save tried again', async () => {
    const saves: ChatTree[] = [];
    let reads = 0;
    const writeBack = new ChatTreeWriteBack(
      async (tree) => {
        saves.push(tree);
      },
      {
        // The first read never answers; it ends only when its signal does.
        read: (_known, signal) =>
          (reads += 1) === 1
            ? new Promise((_resolve, reject) => signal?.addEventListener('abort', () => reject(signal.reason)))
            : Promise.resolve(undefined),
        adopt: () => {},
        running: () => new Set(),
        saved: () => {},
      },
    );
    writeBack.loaded(treeNamed('engine'));
    writeBack.schedule(treeNamed('A'));
    await vi.advanceTimersByTimeAsync(400 + 10_000);
    expect([writeBack.retrying, saves]).toEqual([true, []]);
    await vi.advanceTimersByTimeAsync(30_000 - 10_000);
    expect(writeBack.failing).toBe(true);
    await vi.advanceTimersByTimeAsync(1000);
    expect(saves.map((tree) => tree.workspaces[0].name)).toEqual(['A']);
    expect([writeBack.retrying, writeBack.unsaved]).toEqual([false, false]);
  });

  it.each([
    ['the tree just loaded: the engine holds it', true],
    ['any tree before one was loaded', false],
  ])('writes nothing for %s', async (_name, load) => {
    const saves: unknown[] = [];
    const writeBack = new ChatTreeWriteBack(async (tree) => saves.push(tree));
    const tree = treeNamed('engine');
    if (load) writeBack.loaded(tree);
    writeBack.schedule(tree);
    await vi.advanceTimersByTimeAsync(60_000);
    await writeBack.flush();
    await writeBack.flush({ keepalive: true });
    expect(saves).toEqual([]);
    expect(writeBack.unsaved).toBe(false);
  });
});

describe('flush', () => {
  it.each<[string, (s: ReturnType<typeof setup>) => Promise<void>]>([
    ['waiting for its quiet time', async () => {}],
    [
      'whose save failed',
      async ({ wait, saves }) => {
        await wait(400);
        await saves[0].fail();
      },
    ],
    ['whose plain save is still on its way', ({ wait }) => wait(400)],
  ])('sends a tree %s at once as a keepalive save', async (_name, before) => {
    const s = setup();
    s.writeBack.schedule(treeNamed('A'));
    await before(s);
    const sent = s.saves.length;
    s.writeBack.flush({ keepalive: true });
    expect(s.saves).toHaveLength(sent + 1);
    expect(s.saves[sent]).toMatchObject({ tree: treeNamed('A'), options: { keepalive: true } });
    await s.saves[sent].ok();
    expect(s.writeBack.failing).toBe(false);
    await s.wait(60_000);
    expect(s.saves).toHaveLength(sent + 1);
  });

  it.each<[string, (s: ReturnType<typeof setup>) => Promise<void>]>([
    ['nothing was handed in', async () => {}],
    [
      'the tree was saved',
      async ({ writeBack, wait, saves }) => {
        writeBack.schedule(treeNamed('A'));
        await wait(400);
        await saves[0].ok();
      },
    ],
    [
      'its keepalive save is on its way',
      async ({ writeBack }) => {
        writeBack.schedule(treeNamed('A'));
        writeBack.flush({ keepalive: true });
      },
    ],
  ])('sends nothing when %s', async (_name, before) => {
    const s = setup();
    await before(s);
    const sent = s.saves.length;
    s.writeBack.flush({ keepalive: true });
    expect(s.saves).toHaveLength(sent);
  });

  it.each<[string, (s: ReturnType<typeof setup>) => Promise<void>]>([
    ['a new save', async () => {}],
    ['the save of that tree already on its way', ({ wait }) => wait(400)],
  ])('resolves once %s has ended, whatever its outcome', async (_name, before) => {
    const s = setup();
    s.writeBack.schedule(treeNamed('A'));
    await before(s);
    let ended = false;
    const flushed = s.writeBack.flush().then(() => {
      ended = true;
    });
    expect(s.saves).toHaveLength(1);
    await s.wait(0);
    expect(ended).toBe(false);
    await s.saves[0].fail();
    await flushed;
    expect(ended).toBe(true);
  });

  it('resolves at once when the latest tree was saved', async () => {
    const s = setup();
    s.writeBack.schedule(treeNamed('A'));
    await s.wait(400);
    await s.saves[0].ok();
    await expect(s.writeBack.flush()).resolves.toBeUndefined();
    expect(s.saves).toHaveLength(1);
  });
});

/** The timers as they are before a test stops them. */
const realTimeout = globalThis.setTimeout;

/** Turns the event loop until `done` holds: a digest is worked out off the JavaScript thread. */
async function until(done: () => boolean): Promise<void> {
  while (!done()) {
    await new Promise((resolve) => realTimeout(resolve, 0));
    await vi.advanceTimersByTimeAsync(0);
  }
}

// Two chats of one workspace, the trees the engine stores in the tables below.
const T = '2026-01-01T00:00:00.000Z';
const twoChats = (a: string, b: string): ChatTree => ({
  workspaces: [
    {
      id: 'w1',
      name: 'W',
      chats: [
        { id: 'c1', title: a, turns: [], createdAt: T },
        { id: 'c2', title: b, turns: [], createdAt: T },
      ],
    },
  ],
  activeWorkspaceId: 'w1',
  activeChatId: 'c1',
});
const titles = (tree: ChatTree) => tree.workspaces[0].chats.map((chat) => chat.title);

describe('building on the engine copy', () => {
  /** An engine that stores the body of each save; `page` is the page's tree as adopt leaves it. */
  function withEngine() {
    const loaded = twoChats('One', 'Two');
    let stored = chatTreeBody(loaded);
    const saved: ChatTree[] = [];
    const page = { tree: loaded };
    const announced = vi.fn();
    const writeBack = new ChatTreeWriteBack(
      async (tree) => {
        saved.push(tree);
        stored = chatTreeBody(tree);
      },
      {
        // As the client's read: the body is parsed only when it is not the one the page knows.
        read: async (known) => (known && (await sameBytes(stored, known)) ? undefined : answerOf(stored)),
        adopt: (change) => {
          page.tree = change(page.tree);
        },
        running: () => new Set(),
        saved: announced,
      },
    );
    writeBack.loaded(loaded, stored);
    const otherPageWrites = (tree: ChatTree) => {
      stored = new Blob([JSON.stringify(tree)]);
    };
    const change = (tree: ChatTree) => {
      page.tree = tree;
      writeBack.schedule(tree);
    };
    return { writeBack, saved, page, announced, otherPageWrites, change, loaded };
  }

  it("keeps another page's change to another chat in the write and in the page", async () => {
    const s = withEngine();
    s.otherPageWrites(twoChats('One', 'Renamed there'));
    s.change(twoChats('Renamed here', 'Two'));
    await vi.advanceTimersByTimeAsync(400);
    expect(s.saved.map(titles)).toEqual([['Renamed here', 'Renamed there']]);
    expect(titles(s.page.tree)).toEqual(['Renamed here', 'Renamed there']);
    expect(s.writeBack.unsaved).toBe(false);
    expect(s.announced).toHaveBeenCalledTimes(1);
  });

  it("takes in another page's save on sync without writing anything back", async () => {
    const s = withEngine();
    s.writeBack.schedule(s.loaded);
    s.otherPageWrites(twoChats('One', 'Renamed there'));
    s.writeBack.sync();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(titles(s.page.tree)).toEqual(['One', 'Renamed there']);
    s.writeBack.schedule(s.page.tree);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(s.saved).toEqual([]);
    expect(s.writeBack.unsaved).toBe(false);
  });

  it('does not parse an engine copy that is byte for byte the one it knew', async () => {
    const s = withEngine();
    const parse = vi.spyOn(JSON, 'parse');
    s.change(twoChats('Renamed here', 'Two'));
    await vi.advanceTimersByTimeAsync(400);
    await until(() => s.saved.length === 1);
    s.change(twoChats('Renamed again', 'Two'));
    await vi.advanceTimersByTimeAsync(400);
    await until(() => s.saved.length === 2);
    expect(s.saved.map(titles)).toEqual([
      ['Renamed here', 'Two'],
      ['Renamed again', 'Two'],
    ]);
    expect(parse).not.toHaveBeenCalled();
    parse.mockRestore();
  });
});

describe('a save the engine applies late', () => {
  /**
   * An engine that applies each save when it answers it and can hold a save: a held save is
   * ended by the page at its time limit and applied (`land`) whenever the test says, as an
   * engine that got the request and finishes it late does. Its reads answer a fresh copy.
   */
  function withLateEngine() {
    const loaded = twoChats('One', 'Two');
    let stored = new TextEncoder().encode(JSON.stringify(loaded));
    const held: Array<{ tree: ChatTree; land: () => void; answer: () => void }> = [];
    let holdNext = 0;
    let reads = 0;
    const page = { tree: loaded };
    const writeBack = new ChatTreeWriteBack(
      async (tree, options) => {
        const bytes = new Uint8Array(await chatTreeBody(tree).arrayBuffer());
        if (holdNext > 0) {
          holdNext -= 1;
          await new Promise<void>((resolve, reject) => {
            held.push({
              tree,
              land: () => {
                stored = bytes;
              },
              answer: () => {
                stored = bytes;
                resolve();
              },
            });
            options?.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
          });
          return;
        }
        stored = bytes;
      },
      {
        read: async () => {
          reads += 1;
          return answerOf(new Blob([stored.slice()]));
        },
        adopt: (change) => {
          page.tree = change(page.tree);
        },
        running: () => new Set(),
        saved: () => {},
      },
    );
    writeBack.loaded(loaded, new Blob([stored.slice()]));
    const change = (tree: ChatTree) => {
      page.tree = tree;
      writeBack.schedule(tree);
    };
    return {
      writeBack,
      page,
      held,
      change,
      hold: () => {
        holdNext += 1;
      },
      reads: () => reads,
      engineTitles: () => titles(JSON.parse(new TextDecoder().decode(stored)) as ChatTree),
      otherPageWrites: (tree: ChatTree) => {
        stored = new TextEncoder().encode(JSON.stringify(tree));
      },
    };
  }
  type Late = ReturnType<typeof withLateEngine>;

  /** Lets timers run `ms` and the page's reads and comparisons finish: a few turns, none timed. */
  async function run(ms: number): Promise<void> {
    await vi.advanceTimersByTimeAsync(ms);
    for (let turn = 0; turn < 20; turn += 1) {
      await new Promise((resolve) => realTimeout(resolve, 0));
      await vi.advanceTimersByTimeAsync(0);
    }
  }

  /** "First" goes out and is held; "Second" is made meanwhile; the held save is given up and the retry writes "Second". */
  async function givenUpThenRetried(s: Late): Promise<void> {
    s.hold();
    s.change(twoChats('First', 'Two'));
    await run(400);
    expect(s.held).toHaveLength(1);
    s.change(twoChats('Second', 'Two'));
    await run(30_000);
    await run(1000);
    expect(s.engineTitles()).toEqual(['Second', 'Two']);
    expect(s.writeBack.unsaved).toBe(false);
  }

  it.each<[string, (s: Late) => Promise<void>, string[]]>([
    [
      'after the retry, with nothing changed since: a later read finds it and writes the newest tree over it',
      async (s) => {
        await givenUpThenRetried(s);
        s.held[0].land();
        // No change: only the reads after the given-up save can find it.
        for (let check = 0; check < 8; check += 1) await run(retryDelay(check + 1));
      },
      ['Second', 'Two'],
    ],
    [
      "after the retry, then a change to another chat: the write's read takes it for the page's own, not another page's change",
      async (s) => {
        await givenUpThenRetried(s);
        s.held[0].land();
        s.change(twoChats('Second', 'Renamed'));
        await run(400);
      },
      ['Second', 'Renamed'],
    ],
    [
      "before the retry's read: the retry writes over it",
      async (s) => {
        s.hold();
        s.change(twoChats('First', 'Two'));
        await run(400);
        s.change(twoChats('Second', 'Two'));
        await run(30_000);
        s.held[0].land();
        await run(1000);
      },
      ['Second', 'Two'],
    ],
    [
      'a save answered only after the newer keepalive save: a later read writes the newest tree again',
      async (s) => {
        s.hold();
        s.change(twoChats('First', 'Two'));
        await run(400);
        s.change(twoChats('Second', 'Two'));
        await s.writeBack.flush({ keepalive: true });
        expect(s.engineTitles()).toEqual(['Second', 'Two']);
        s.held[0].answer();
        await run(0);
        expect(s.engineTitles()).toEqual(['First', 'Two']);
        for (let check = 0; check < 8; check += 1) await run(retryDelay(check + 1));
      },
      ['Second', 'Two'],
    ],
  ])('a save given up and applied late %s', async (_name, steps, ending) => {
    const s = withLateEngine();
    await steps(s);
    expect(s.engineTitles()).toEqual(ending);
    expect(titles(s.page.tree)).toEqual(ending);
    expect(s.writeBack.unsaved).toBe(false);
  });

  it("still merges another page's write that lands after a save was given up", async () => {
    const s = withLateEngine();
    await givenUpThenRetried(s);
    s.otherPageWrites(twoChats('Second', 'Renamed there'));
    s.change(twoChats('Third', 'Two'));
    await run(400);
    expect(s.engineTitles()).toEqual(['Third', 'Renamed there']);
    expect(titles(s.page.tree)).toEqual(['Third', 'Renamed there']);
  });

  it.each<[string, boolean, string[]]>([
    // what happens after the confirmed rename, whether the hung write is a repair, the engine's titles at the end
    ["another page's late write takes the rename away", true, ['Mine', 'Two']],
    ['another page renames the other chat and this page renames again', false, ['Mine again', 'Renamed there']],
  ])(
    'a write that hangs after a confirmed save, when %s, is a repair not written yet: %s',
    async (_name, repair, ending) => {
      const s = withLateEngine();
      s.change(twoChats('Mine', 'Two'));
      await run(400);
      expect(s.engineTitles()).toEqual(['Mine', 'Two']);
      s.hold();
      if (repair) s.otherPageWrites(twoChats('One', 'Two'));
      else {
        s.otherPageWrites(twoChats('Mine', 'Renamed there'));
        s.change(twoChats('Mine again', 'Two'));
      }
      await run(1000);
      expect(s.held).toHaveLength(1);
      expect(s.writeBack.retryingRepair).toBe(false);
      await run(10_000);
      expect(s.writeBack.retrying).toBe(true);
      expect(s.writeBack.retryingRepair).toBe(repair);
      s.held[0].answer();
      await run(0);
      expect(s.writeBack.retryingRepair).toBe(false);
      expect(s.engineTitles()).toEqual(ending);
    },
  );

  it('reads the engine copy only a bounded number of times after a given-up save', async () => {
    const s = withLateEngine();
    await givenUpThenRetried(s);
    const before = s.reads();
    await run(60 * 60_000);
    expect(s.reads() - before).toBe(8);
  });
});

describe('sameBytes', () => {
  const large = 'x'.repeat(1024 * 1024);
  it.each<[string, Blob, Blob, boolean]>([
    ['small and equal', new Blob(['{"a":1}']), new Blob(['{"a":', '1}']), true],
    ['small, one byte differs', new Blob(['{"a":1}']), new Blob(['{"a":2}']), false],
    ['sizes differ', new Blob(['{}']), new Blob(['{ }']), false],
    [
      'large and equal, made of other parts',
      new Blob([large, 'end']),
      new Blob([large.slice(0, 5), large.slice(5), 'end']),
      true,
    ],
    ['large, the last byte differs', new Blob([large, 'end']), new Blob([large, 'enD']), false],
    ['large, the first byte differs', new Blob([large, 'end']), new Blob(['y', large.slice(1), 'end']), false],
  ])('%s', async (_name, a, b, same) => {
    vi.useRealTimers();
    expect(await sameBytes(a, b)).toBe(same);
  });
});
