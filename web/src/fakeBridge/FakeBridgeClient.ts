// The demo engine: every operation of the engine client, answered in memory.
import type { Client } from '../api/client';
import type { StreamEvent } from '../api/streams/events';
import type { FileSettings } from '../api/types/settings';
import type { EngineState } from '../api/types/state';
import { createFakeSurfaces } from './surfaceMap';
import { DEMO_PERSONA_ID, DEMO_WORKSPACE_ID } from './builtinData';
import { copy } from './copy';
import type { LogInput } from './logRing';
import type { FakeBridgeOptions } from './options';
import { createFakeState, emit, type FakeRecord, type FakeState } from './state';

// The class gets its operations from the surface factories; the interface tells the compiler.
// eslint-disable-next-line @typescript-eslint/no-empty-object-type, @typescript-eslint/no-unsafe-declaration-merging -- merged into the class below
export interface FakeBridgeClient extends Client {}

// eslint-disable-next-line @typescript-eslint/no-unsafe-declaration-merging -- see the interface above
export class FakeBridgeClient implements Client {
  readonly #state: FakeState;

  constructor(options: FakeBridgeOptions = {}) {
    this.#state = createFakeState(options);
    Object.assign(this, createFakeSurfaces(this.#state));
  }

  /** Delivers a live event to every subscriber. */
  emit(event: StreamEvent): void {
    emit(this.#state, event);
  }

  /** Sets the engine state and tells every subscriber. */
  setState(state: EngineState): void {
    this.#state.engineState = state;
    emit(this.#state, { kind: 'state', state: { state, personaId: DEMO_PERSONA_ID, workspaceId: DEMO_WORKSPACE_ID } });
  }

  /** Adds an engine log entry to the ring and hands it to every log subscriber. */
  pushLog(entry: LogInput): void {
    this.#state.logs.push(entry);
  }

  /** Replaces the saved settings document as a whole, secrets included (demo set-up only). */
  replaceSavedSettings(update: (saved: FileSettings) => FileSettings): void {
    this.#state.settings = copy(update(copy(this.#state.settings)));
  }

  #recorded<K extends keyof FakeRecord>(key: K): FakeRecord[K] {
    return copy(this.#state.record[key]);
  }

  get calls() {
    return this.#recorded('calls');
  }
  get shutdownCalled() {
    return this.#recorded('shutdownCalled');
  }
  get switchedPersona() {
    return this.#recorded('switchedPersona');
  }
  get lastChatRequest() {
    return this.#recorded('lastChatRequest');
  }
  get resolvedBudgetPauses() {
    return this.#recorded('resolvedBudgetPauses');
  }
  get lastConnectOptions() {
    return this.#recorded('lastConnectOptions');
  }
  get lastResolveURLRequest() {
    return this.#recorded('lastResolveURLRequest');
  }
  get lastConnectProgressRun() {
    return this.#recorded('lastConnectProgressRun');
  }
  get lastZadtInstallRequest() {
    return this.#recorded('lastZadtInstallRequest');
  }
  get lastKBSyncScope() {
    return this.#recorded('lastKBSyncScope');
  }
  get lastMindSummarizeSession() {
    return this.#recorded('lastMindSummarizeSession');
  }
  get lastMindRename() {
    return this.#recorded('lastMindRename');
  }
  get lastMindDelete() {
    return this.#recorded('lastMindDelete');
  }
  get lastMindPin() {
    return this.#recorded('lastMindPin');
  }
  get lastMindUnpin() {
    return this.#recorded('lastMindUnpin');
  }
  get mindCleared() {
    return this.#recorded('mindCleared');
  }
  get lastODataExpose() {
    return this.#recorded('lastODataExpose');
  }
  getActiveLocalLlmRef(): string {
    return this.#state.record.activeLocalLlmRef;
  }
}
