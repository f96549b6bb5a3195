import { describe, expect, it, vi } from 'vitest';
import type { LazyArea } from '../../ui';
import { LazyUpdaterMachine, type UpdaterCode, type UpdaterMachineLike } from './lazyMachine';
import { recordingOperations } from './testOperations';
import { INITIAL_UPDATER_STATE, type UpdaterState } from './types';

/** The updater's code, arriving when the test says: by the page's idle prefetch or by a use. */
function setup() {
  let state: UpdaterState = INITIAL_UPDATER_STATE;
  const listeners = new Set<() => void>();
  const machine = {
    snapshot: () => state,
    subscribe: (listener: () => void) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    start: vi.fn(() => {
      state = { ...state, enabledLoaded: true };
      for (const listener of listeners) listener();
    }),
    dispose: vi.fn(),
    ...recordingOperations(),
  } satisfies UpdaterMachineLike;
  const createUpdaterMachine = vi.fn(() => machine);
  let arrive: (code: UpdaterCode) => void = () => {};
  const arrival = new Promise<UpdaterCode>((resolve) => (arrive = resolve));
  const code: LazyArea<UpdaterCode> = {
    load: vi.fn(() => {
      arrive({ createUpdaterMachine });
      return arrival;
    }),
    loaded: () => undefined,
    whenLoaded: () => arrival,
  };
  const lazy = new LazyUpdaterMachine(code);
  const heard = vi.fn();
  lazy.subscribe(heard);
  return { lazy, machine, code, createUpdaterMachine, heard, prefetched: () => arrive({ createUpdaterMachine }) };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('the updater before its code has come', () => {
  it('shows the initial state and loads nothing itself; the prefetched code starts the machine', async () => {
    const { lazy, machine, code, heard, prefetched } = setup();
    lazy.start();
    await settle();
    expect(lazy.snapshot()).toBe(INITIAL_UPDATER_STATE);
    expect(code.load).not.toHaveBeenCalled();

    prefetched();
    await settle();
    expect(machine.start).toHaveBeenCalledTimes(1);
    expect(lazy.snapshot().enabledLoaded).toBe(true);
    expect(heard).toHaveBeenCalled();
  });

  it.each([
    ['checkNow', []],
    ['update', []],
    ['restart', []],
    ['setEnabled', [false]],
    ['setToken', ['t0k']],
    ['clearToken', []],
  ] as const)('%s asked for meanwhile loads the code and reaches the machine', async (operation, args) => {
    const { lazy, machine, code } = setup();
    lazy.start();
    void (lazy[operation] as (...given: readonly unknown[]) => unknown)(...args);
    await settle();
    expect(code.load).toHaveBeenCalledTimes(1);
    expect(machine[operation]).toHaveBeenCalledWith(...args);
    expect(machine.start).toHaveBeenCalledTimes(1);
  });

  it('starts a machine an operation made before the start once, at the start', async () => {
    const { lazy, machine, createUpdaterMachine } = setup();
    lazy.checkNow();
    await settle();
    expect(machine.start).not.toHaveBeenCalled();
    lazy.start();
    await settle();
    expect(machine.start).toHaveBeenCalledTimes(1);
    expect(createUpdaterMachine).toHaveBeenCalledTimes(1);
  });

  it('makes no machine when the frame has gone before the code came', async () => {
    const { lazy, createUpdaterMachine, prefetched } = setup();
    lazy.start();
    lazy.dispose();
    prefetched();
    await settle();
    expect(createUpdaterMachine).not.toHaveBeenCalled();
  });

  it('ends the machine with the frame', async () => {
    const { lazy, machine, prefetched } = setup();
    lazy.start();
    prefetched();
    await settle();
    lazy.dispose();
    expect(machine.dispose).toHaveBeenCalledTimes(1);
  });
});
