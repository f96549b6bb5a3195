// The frame's self-updater before its code has come: the machine, its transports and its log
// arrive with the updater's views, once the page is idle, so the first screen never waits for
// them. Until then the state is the initial one; an operation asked for meanwhile loads the code
// and runs once the machine is there.
import type { LazyArea } from '../../ui';
import { INITIAL_UPDATER_STATE, type DemoUpdates, type UpdaterOperations, type UpdaterState } from './types';

/** What the loaded code makes: a machine of the updater's own. */
export interface UpdaterMachineLike extends UpdaterOperations {
  snapshot(): UpdaterState;
  subscribe(listener: () => void): () => void;
  start(): void;
  dispose(): void;
}

export interface UpdaterCode {
  createUpdaterMachine(demoUpdates: DemoUpdates | null): UpdaterMachineLike;
}

export class LazyUpdaterMachine implements UpdaterOperations {
  private machine: UpdaterMachineLike | null = null;
  private readonly listeners = new Set<() => void>();
  private started = false;
  private disposed = false;

  constructor(
    private readonly code: LazyArea<UpdaterCode>,
    private readonly demoUpdates: DemoUpdates | null = null,
  ) {}

  snapshot = (): UpdaterState => this.machine?.snapshot() ?? INITIAL_UPDATER_STATE;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** The machine starts once its code has loaded, whoever loaded it. */
  start(): void {
    this.started = true;
    if (this.machine) this.machine.start();
    else void this.code.whenLoaded().then((code) => this.arrive(code));
  }

  dispose(): void {
    this.disposed = true;
    this.machine?.dispose();
    this.listeners.clear();
  }

  setEnabled = (enabled: boolean): void => this.later((machine) => machine.setEnabled(enabled));
  setToken = async (token: string): Promise<void> => (await this.loaded())?.setToken(token);
  clearToken = async (): Promise<void> => (await this.loaded())?.clearToken();
  checkNow = (): void => this.later((machine) => machine.checkNow());
  update = (): void => this.later((machine) => machine.update());
  restart = (): void => this.later((machine) => machine.restart());

  private async loaded(): Promise<UpdaterMachineLike | null> {
    return this.machine ?? this.arrive(await this.code.load());
  }

  /** Runs at once when the machine is there; a failed load is told, and the next use asks again. */
  private later(operation: (machine: UpdaterMachineLike) => void): void {
    if (this.machine) return operation(this.machine);
    this.loaded()
      .then((machine) => machine && operation(machine))
      .catch((failure: unknown) => console.warn('the updater could not be loaded', failure));
  }

  /** Makes the machine once; after the frame has gone there is none. */
  private arrive(code: UpdaterCode): UpdaterMachineLike | null {
    if (this.disposed) return null;
    if (!this.machine) {
      const machine = code.createUpdaterMachine(this.demoUpdates);
      this.machine = machine;
      machine.subscribe(() => this.notify());
      if (this.started) machine.start();
      this.notify();
    }
    return this.machine;
  }

  private notify(): void {
    for (const listener of this.listeners) listener();
  }
}
