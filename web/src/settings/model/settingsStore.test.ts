import { describe, expect, it, vi } from 'vitest';
import type { FileSettings } from '../../api';
import { SettingsStore, type SettingsStoreClient } from './settingsStore';
import { deferred } from '../../testing/deferred';

const LOADED: FileSettings = {
  providers: [{ id: 'p', baseUrl: 'http://localhost', model: 'm', apiKey: '••••' }],
  ui: { theme: 'paper-ink' },
};

const tick = () => new Promise((done) => setTimeout(done));

/** An engine that holds one document and whose every write waits for the test to answer it. */
function slowEngine() {
  let held: FileSettings = LOADED;
  const answers: { sent: FileSettings; answer: ReturnType<typeof deferred<FileSettings>>; signal?: AbortSignal }[] = [];
  const client: SettingsStoreClient = {
    getSettings: vi.fn(async () => structuredClone(held)),
    saveSettings: vi.fn((sent: FileSettings, signal?: AbortSignal) => {
      const answer = deferred<FileSettings>();
      answers.push({ sent, answer, signal });
      return answer.promise;
    }),
  };
  const settle = async (index: number, how: 'store' | 'fail' = 'store') => {
    await tick();
    const { sent, answer } = answers[index];
    if (how === 'store') {
      held = structuredClone(sent);
      answer.resolve(structuredClone(sent));
    } else answer.reject(new Error('engine unreachable'));
    await tick();
  };
  /** The engine changes its document by itself (another page, a connect). */
  const change = (edit: (doc: FileSettings) => FileSettings) => {
    held = edit(held);
  };
  return {
    client,
    sent: (index: number) => answers[index]?.sent,
    ended: (index: number) => answers[index]?.signal?.aborted,
    writes: () => answers.length,
    settle,
    change,
  };
}

const collapse = (d: FileSettings): FileSettings => ({ ...d, ui: { ...d.ui, sidebarCollapsed: true } });
const carbon = (d: FileSettings): FileSettings => ({ ...d, ui: { ...d.ui, theme: 'carbon' } });

describe('the shared settings document', () => {
  it('a save answered late is kept, and a later frame write starts from it', async () => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    await store.load();
    const saved = store.save(carbon);
    await engine.settle(0);
    await expect(saved).resolves.toMatchObject({ ui: { theme: 'carbon' } });
    expect(store.settings?.ui?.theme).toBe('carbon');
    store.update(collapse);
    await engine.settle(1);
    expect(engine.sent(1).ui).toEqual({ theme: 'carbon', sidebarCollapsed: true });
  });

  it('a frame write made while a save runs waits for it and is built on its answer', async () => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    await store.load();
    void store.save(carbon);
    store.update(collapse);
    // Shown at once, written only after the save answered.
    expect(store.settings?.ui).toEqual({ theme: 'paper-ink', sidebarCollapsed: true });
    await tick();
    expect(engine.writes()).toBe(1);
    await engine.settle(0);
    expect(store.settings?.ui).toEqual({ theme: 'carbon', sidebarCollapsed: true });
    await engine.settle(1);
    expect(engine.sent(1).ui).toEqual({ theme: 'carbon', sidebarCollapsed: true });
  });

  it('a failed save changes nothing; a failed frame write is undone and reported', async () => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    const failures: string[] = [];
    store.subscribeFailures((text) => failures.push(text));
    await store.load();
    const saved = expect(store.save(carbon)).rejects.toThrow('engine unreachable');
    await engine.settle(0, 'fail');
    await saved;
    expect(store.settings?.ui?.theme).toBe('paper-ink');
    store.update(collapse);
    expect(store.settings?.ui?.sidebarCollapsed).toBe(true);
    await engine.settle(1, 'fail');
    expect(store.settings?.ui?.sidebarCollapsed).toBeUndefined();
    // The view's Save says it in its bar; the frame's write has no bar.
    expect(failures).toEqual(['Settings not saved: engine unreachable']);
  });

  it('tells listeners which save a document answers', async () => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    const seen: [string | undefined, object | undefined][] = [];
    store.subscribe((doc, origin) => seen.push([doc.ui?.theme, origin]));
    await store.load();
    const token = {};
    void store.save(carbon, token);
    await engine.settle(0);
    expect(seen).toEqual([
      ['paper-ink', undefined],
      ['carbon', token],
    ]);
  });

  it('a read under way while a write is answered does not bring the older document back', async () => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    await store.load();
    const read = deferred<FileSettings>();
    vi.mocked(engine.client.getSettings).mockReturnValueOnce(read.promise);
    store.update(collapse);
    const loaded = store.load();
    await engine.settle(0);
    read.resolve(LOADED);
    await expect(loaded).resolves.toMatchObject({ ui: { sidebarCollapsed: true } });
    expect(store.settings?.ui?.sidebarCollapsed).toBe(true);
  });

  it('of two reads under way, the one begun later stands whichever answers last', async () => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    await store.load();
    const [older, newer] = [deferred<FileSettings>(), deferred<FileSettings>()];
    vi.mocked(engine.client.getSettings).mockReturnValueOnce(older.promise).mockReturnValueOnce(newer.promise);
    const first = store.load();
    const second = store.load();
    newer.resolve(carbon(LOADED));
    await expect(second).resolves.toMatchObject({ ui: { theme: 'carbon' } });
    older.resolve(LOADED);
    await expect(first).resolves.toMatchObject({ ui: { theme: 'carbon' } });
    expect(store.settings?.ui?.theme).toBe('carbon');
  });

  it.each([
    ['done', 'qwen3:8b'],
    ['refused', undefined],
  ])('an engine operation %s while a frame write waits: that write is built on what it did', async (how, kept) => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    await store.load();
    const operation = deferred<void>();
    const choose = (d: FileSettings): FileSettings => ({ ...d, localLlm: { activeModelRef: 'qwen3:8b' } });
    const applied = store.changeOnEngine(() => operation.promise.then(() => engine.change(choose)), { shown: choose });
    store.update(collapse);
    // Shown at once, before the engine answered.
    expect(store.settings?.localLlm?.activeModelRef).toBe('qwen3:8b');
    if (how === 'done') operation.resolve();
    else operation.reject(new Error('not an llm'));
    await applied.catch(() => {});
    await engine.settle(0);
    expect(engine.sent(0).localLlm?.activeModelRef).toBe(kept);
    expect(store.settings?.localLlm?.activeModelRef).toBe(kept);
  });

  const addRow = (d: FileSettings): FileSettings => ({
    ...d,
    sap: { systems: [{ id: 'S4H', name: 'S4H', user: 'dev', password: '••••' }], activeId: 'S4H' },
  });
  const operationOutcomes: [string, () => Promise<unknown>][] = [
    ['accepted', async () => ({ ok: true })],
    ['refused', async () => ({ ok: false, error: 'logon refused' })],
    [
      'failed',
      async () => {
        throw new Error('dropped');
      },
    ],
  ];
  it.each(operationOutcomes)(
    'an engine operation %s leaves the store holding the document the engine wrote',
    async (_outcome, answer) => {
      const engine = slowEngine();
      const store = new SettingsStore(engine.client);
      await store.load();
      // The engine saves the row before it tries the logon.
      await store
        .changeOnEngine(async () => {
          engine.change(addRow);
          return answer();
        })
        .catch(() => {});
      expect(store.settings?.sap?.activeId).toBe('S4H');
      store.update(collapse);
      await engine.settle(0);
      expect(engine.sent(0).sap?.systems.map((s) => s.id)).toEqual(['S4H']);
    },
  );

  it.each<[string, (store: SettingsStore) => Promise<unknown>]>([
    ['a save', (store) => store.save(carbon)],
    ['a frame write', async (store) => store.update(carbon)],
  ])('%s refused after the engine changed its document holds the engine’s document', async (_writer, write) => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    await store.load();
    void write(store).catch(() => {});
    await tick();
    engine.change(addRow);
    await engine.settle(0, 'fail');
    expect(store.settings?.ui?.theme).toBe('paper-ink');
    expect(store.settings?.sap?.activeId).toBe('S4H');
  });

  it('a refused frame write whose read-back fails too keeps the document from before it', async () => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    await store.load();
    store.update(carbon);
    await tick();
    vi.mocked(engine.client.getSettings).mockRejectedValueOnce(new Error('down'));
    await engine.settle(0, 'fail');
    expect(store.settings).toEqual(LOADED);
  });

  it.each<[string, (store: SettingsStore) => unknown]>([
    ['a save', (store) => store.save(carbon)],
    ['a frame write', (store) => store.update(carbon)],
  ])('%s builds on what another page stored since this one read', async (_writer, write) => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    await store.load();
    engine.change((d) => ({ ...d, ui: { ...d.ui, sidebarCollapsed: true }, tovMode: 'expert' }));
    write(store);
    await engine.settle(0);
    expect(engine.sent(0)).toMatchObject({ tovMode: 'expert', ui: { theme: 'carbon', sidebarCollapsed: true } });
  });

  it('ignores frame writes before the document loaded', () => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    store.update(collapse);
    expect(store.settings).toBeNull();
    expect(engine.client.saveSettings).not.toHaveBeenCalled();
  });
});

describe('a write the engine never answers', () => {
  it('shows the sign after 10 s, and at 30 s is ended, given up and built again on the document as it is then', async () => {
    vi.useFakeTimers();
    try {
      const engine = slowEngine();
      const store = new SettingsStore(engine.client);
      await store.load();
      store.save((doc) => ({ ...doc, ui: { ...doc.ui, theme: 'carbon' } })).catch(() => {});
      store.update((doc) => ({ ...doc, ui: { ...doc.ui, sidebarCollapsed: true } }));
      await vi.advanceTimersByTimeAsync(0);
      expect(engine.writes()).toBe(1);
      expect([store.unsaved, store.slow]).toEqual([true, false]);
      await vi.advanceTimersByTimeAsync(10_000);
      expect([store.slow, engine.ended(0)]).toEqual([true, false]);
      engine.change((doc) => ({ ...doc, activeProviderId: 'p' }));
      await vi.advanceTimersByTimeAsync(20_000);
      // The hung request no longer holds one of the browser's few connections to the engine.
      expect([engine.writes(), engine.ended(0), engine.ended(1)]).toEqual([2, true, false]);
      expect(engine.sent(1)).toMatchObject({ activeProviderId: 'p', ui: { theme: 'carbon' } });
    } finally {
      vi.useRealTimers();
    }
  });
});
