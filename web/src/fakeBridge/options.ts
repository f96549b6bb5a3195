import type { Agent, Skill } from '../api/types/catalog';
import type { ChatTree } from '../api/types/chat';
import type { ConnectorSummary, ConnectorTestResult, ODataServiceView } from '../api/types/connectors';
import type { KBDocSummary, KBEntity, KBState, NoteSummary } from '../api/types/knowledge';
import type { MindGraph, MindSession, MindSessionDetail, MindSummaryResult } from '../api/types/mind';
import type { CapabilitiesResponse, ProfileSyncResponse } from '../api/types/profile';
import type { ReadinessResponse } from '../api/types/readiness';
import type { PKCS11Token, ResolveSystemURLResult, SystemSummary } from '../api/types/sap';
import type { FileSettings } from '../api/types/settings';
import type { EngineState, PersonaSummary, WorkspaceView } from '../api/types/state';
import type { CallResponse } from '../api/types/tools';
import type { ChatEvent } from '../api/streams/events';
import type { CodingRunSummary } from '../api/types/codingRunSummary';
import type { FlowWireDef } from '../api/types/flow';
import type { DocLibDocument } from '../api/types/knowledge';
import type { InvoiceDeskCase } from '../api/types/invoiceDesk';
import type { DemoDashboard } from './showcase/demoDashboards';

/** Knowledge-base overrides. */
export interface FakeKBOptions {
  /** Fixed answer of kbState. */
  state?: KBState;
  entities?: KBEntity[];
  docs?: KBDocSummary[];
  /** The body of every document read. */
  docContent?: string;
  /** Thrown by kbSync. */
  syncError?: Error;
}

/** Session-notes overrides. */
export interface FakeNotesOptions {
  summaries?: NoteSummary[];
  content?: string;
}

/** Mind overrides; `error` makes every Mind read and management call throw it. */
export interface FakeMindOptions {
  graph?: MindGraph;
  error?: Error;
  summarizeResult?: MindSummaryResult;
  sessions?: MindSession[];
  sessionDetail?: MindSessionDetail;
  entities?: MindGraph;
}

export interface FakeConnectorsOptions {
  list?: ConnectorSummary[];
  testResult?: ConnectorTestResult;
  /** Thrown by every connector call (a ConnectorsError). */
  error?: Error;
}

export interface FakeODataOptions {
  list?: ODataServiceView[];
  discoverResult?: ODataServiceView[];
  discoverError?: Error;
  exposeError?: Error;
}

/** Helper-package status and install behaviour. */
export interface FakeZadtTovOptions {
  installed?: boolean;
  hasAbapGit?: boolean;
  installError?: string;
}

/** Hosted sign-in overrides. */
export interface FakeProfileOptions {
  /** Thrown by the session bootstrap. */
  error?: Error;
  capabilities?: CapabilitiesResponse;
  syncResponse?: ProfileSyncResponse;
}

/**
 * What the demo engine is created with. Every field is optional; a given field
 * replaces the built-in default for that field as a whole.
 */
export interface FakeBridgeOptions {
  personas?: PersonaSummary[];
  engineState?: EngineState;
  startupError?: string;
  sidecarBinary?: string;
  /** Answer of probeReadiness; derived from the engine state when absent. */
  readiness?: ReadinessResponse;
  workspace?: WorkspaceView;
  callResponse?: CallResponse;
  callError?: Error;
  settings?: FileSettings;
  chats?: ChatTree;
  skills?: Skill[];
  agents?: Agent[];
  /** Replaces the default chat script; never transformed, never paced. */
  chatEvents?: ChatEvent[];
  /** After emitting, hold the chat stream open until the caller aborts. */
  chatBlock?: boolean;
  /** Pace the default chat script with delays and streamed answer chunks. */
  chatPaced?: boolean;
  /** Turn the default script's ending into an invitation when nothing is attached. */
  chatInvite?: boolean;
  kb?: FakeKBOptions;
  notes?: FakeNotesOptions;
  mind?: FakeMindOptions;
  connectors?: FakeConnectorsOptions;
  odata?: FakeODataOptions;
  /** The discovered SAP landscape. */
  systems?: SystemSummary[];
  /** connectSystem and connectDiscoveredSystem answer ok false with this error. */
  connectError?: string;
  resolveSystemURL?: ResolveSystemURLResult;
  /** Per-system connectivity; an absent id counts as connected. */
  systemStatuses?: Record<string, boolean>;
  zadtTov?: FakeZadtTovOptions;
  pkcs11Tokens?: PKCS11Token[];
  pkcs11Error?: string;
  pkcs11Module?: string;
  pkcs11ModuleSource?: string;
  /** Whether the local model runtime is present; default true. */
  modelsAvailable?: boolean;
  modelsInstalled?: string[];
  modelDownloadError?: string;
  modelDeleteError?: string;
  /** Initial state of the local model runtime; default false. */
  runtimeInstalled?: boolean;
  runtimeInstallError?: string;
  setActiveLocalLlmError?: string;
  profile?: FakeProfileOptions;
  /** The document library; default the two built-in documents. */
  library?: DocLibDocument[];
  /** Saved dashboards with their pages; default the two showcase dashboards. */
  dashboards?: DemoDashboard[];
  /** Published flows; default the one demo flow. */
  flows?: FlowWireDef[];
  /** The listed coding runs; default the three canned ones. */
  codingRuns?: CodingRunSummary[];
  /** Invoice-desk cases, newest registered first; default the three demo cases. */
  invoiceCases?: InvoiceDeskCase[];
}
