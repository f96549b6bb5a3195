import { describe, expect, it, vi } from 'vitest';
import type { FileSettings } from '../../api';
import { SettingsStore, type SettingsStoreClient } from './settingsStore';
import { deferred } from '../../testing/deferred';

const LOADED: FileSettings = {
  providers: [{ id: 'p', baseUrl: 'http://localhost', model: 'm', apiKey: '••••' }],
  ui: { theme: 'paper-ink' },
};

const tick = () => new Promise((done) => setTimeout(done));

/** An engine whose every write waits for the test to answer it. */
function slowEngine() {
  const answers: { sent: FileSettings; answer: ReturnType<typeof deferred<FileSettings>> }[] = [];
  const client: SettingsStoreClient = {
    getSettings: vi.fn(async () => LOADED),
    saveSettings: vi.fn((sent: FileSettings) => {
      const answer = deferred<FileSettings>();
      answers.push({ sent, answer });
      return answer.promise;
    }),
  };
  const settle = async (index: number, how: 'store' | 'fail' = 'store') => {
    await tick();
    const { sent, answer } = answers[index];
    if (how === 'store') answer.resolve(structuredClone(sent));
    else answer.reject(new Error('engine unreachable'));
    await tick();
  };
  return { client, sent: (index: number) => answers[index]?.sent, writes: () => answers.length, settle };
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

  it('a failed save changes nothing; a failed frame write keeps its change locally', async () => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    await store.load();
    const saved = store.save(carbon);
    await engine.settle(0, 'fail');
    await expect(saved).rejects.toThrow('engine unreachable');
    expect(store.settings?.ui?.theme).toBe('paper-ink');
    store.update(collapse);
    await engine.settle(1, 'fail');
    expect(store.settings?.ui?.sidebarCollapsed).toBe(true);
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

  it.each([
    ['done', 'qwen3:8b'],
    ['refused', undefined],
  ])('an engine operation %s while a frame write waits: that write is built on what it did', async (how, kept) => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    await store.load();
    const operation = deferred<void>();
    const choose = (d: FileSettings): FileSettings => ({ ...d, localLlm: { activeModelRef: 'qwen3:8b' } });
    const applied = store.apply(() => operation.promise, choose);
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

  it('ignores frame writes before the document loaded', () => {
    const engine = slowEngine();
    const store = new SettingsStore(engine.client);
    store.update(collapse);
    expect(store.settings).toBeNull();
    expect(engine.client.saveSettings).not.toHaveBeenCalled();
  });
});
