// Everything the demo engine holds, created with the client from its options.
import type { BriefSession } from '../api/types/brief';
import type { ChatRequest, ChatTree } from '../api/types/chat';
import type { ODataExposureUpdate } from '../api/types/connectors';
import type { ConnectOptions, ResolveSystemURLRequest } from '../api/types/sap';
import type { FileSettings } from '../api/types/settings';
import type { EngineState, EngineStateView } from '../api/types/state';
import type { CallRequest } from '../api/types/tools';
import type { StreamEvent } from '../api/streams/events';
import { BASELINE_SETTINGS, DEMO_PERSONA_ID, DEMO_WORKSPACE_ID } from './builtinData';
import { copy } from './copy';
import { LogRing } from './logRing';
import type { FakeBridgeOptions } from './options';
import { seedChatTree } from '../chat';

/** Values the demo engine records for the owner of the client to read. */
export interface FakeRecord {
  calls: CallRequest[];
  shutdownCalled: boolean;
  switchedPersona?: string;
  lastChatRequest?: ChatRequest;
  resolvedBudgetPauses: { pauseId: string; resume: boolean }[];
  lastConnectOptions?: ConnectOptions;
  lastResolveURLRequest?: ResolveSystemURLRequest;
  lastConnectProgressRun?: { runId: string; kind: 'connect' | 'resolve' };
  lastZadtInstallRequest?: { systemId: string; skipGitService: boolean };
  lastKBSyncScope?: string;
  lastMindSummarizeSession?: string;
  lastMindRename?: { id: string; title: string };
  lastMindDelete?: string;
  lastMindPin?: string;
  lastMindUnpin?: string;
  mindCleared: boolean;
  lastODataExpose?: ODataExposureUpdate;
  activeLocalLlmRef: string;
}

export interface FakeState {
  readonly options: FakeBridgeOptions;
  engineState: EngineState;
  settings: FileSettings;
  chats: ChatTree;
  installedModels: Set<string>;
  /** Brief sessions by project id, shared by the brief operations and the chat's build mode. */
  readonly briefs: Map<string, BriefSession>;
  /** The project linked to each chat, by chat id. */
  readonly projectLinks: Map<string, string>;
  /** Unset until installed or uninstalled; the option holds until then. */
  runtimeInstalled?: boolean;
  readonly subscribers: Set<(event: StreamEvent) => void>;
  readonly logs: LogRing;
  readonly record: FakeRecord;
}

export function createFakeState(options: FakeBridgeOptions): FakeState {
  return {
    options,
    engineState: options.engineState ?? 'ready',
    settings: copy(options.settings ?? BASELINE_SETTINGS),
    chats: copy(options.chats ?? seedChatTree()),
    installedModels: new Set(options.modelsInstalled ?? []),
    briefs: new Map(),
    projectLinks: new Map(),
    subscribers: new Set(),
    logs: new LogRing(),
    record: { calls: [], shutdownCalled: false, resolvedBudgetPauses: [], mindCleared: false, activeLocalLlmRef: '' },
  };
}

/** The engine as every answer reports it. */
export function engineView(state: FakeState): EngineStateView {
  return { state: state.engineState, personaId: DEMO_PERSONA_ID, workspaceId: DEMO_WORKSPACE_ID };
}

/**
 * Delivers a live event to every subscriber, each with its own copy. A subscriber that throws
 * is reported and skipped, so the others still get the frame and the operation still answers.
 */
export function emit(state: FakeState, event: StreamEvent): void {
  for (const subscriber of [...state.subscribers]) {
    try {
      subscriber(copy(event));
    } catch (err) {
      console.error(`demo engine: a "${event.kind}" subscriber failed`, err);
    }
  }
}
