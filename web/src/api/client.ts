// The engine client: one object of all its surfaces over one request context. The first screen's
// operations are here; the operations only later views call (and the schemas of their answers and
// events) come with their own chunk (laterSurfaces.ts), loaded at the first such call.

import {
  createRequestContext,
  type ClientContext,
  type HttpBridgeClientOptions,
  type TokenProvider,
} from './core/context';
import type { LaterSurfaces } from './laterSurfaces';
import { createBridgeClient, type BridgeClient } from './surfaces/bridge';
import { createCodingRunClient, type CodingRunClient } from './surfaces/codingRun';
import { createDebugClient, type DebugClient } from './surfaces/debug';
import { createProductClient, type ProductClient } from './surfaces/product';
import { createProfileClient, type ProfileClient } from './surfaces/profile';

export type { HttpBridgeClientOptions, TokenProvider };

/** Everything a view may ask of the engine; implemented by HttpBridgeClient and the demo engine. */
export interface Client
  extends BridgeClient, ProductClient, DebugClient, CodingRunClient, ProfileClient, LaterSurfaces {}

const surfaceFactories: ReadonlyArray<(ctx: ClientContext) => object> = [
  createBridgeClient,
  createProductClient,
  createDebugClient,
  createCodingRunClient,
  createProfileClient,
];

/** Loads the later surfaces' chunk; handed in from above, where code is loaded later. */
export type LaterSurfacesLoader = () => Promise<typeof import('./laterSurfaces')>;

type AsyncOperation = (...args: never[]) => Promise<unknown>;
type StreamOperation = (...args: never[]) => () => void;

/**
 * Every operation of the later surfaces, so that the client has each of them before their code
 * arrives: one that answers by a promise waits for it (true), a stream ("stream") starts once it
 * is there and hands back its end-function at once. Any other could not wait for the code.
 */
const LATER_OPERATIONS: {
  [K in keyof LaterSurfaces]: LaterSurfaces[K] extends AsyncOperation
    ? true
    : LaterSurfaces[K] extends StreamOperation
      ? 'stream'
      : never;
} = {
  // BridgeLaterClient
  getPersonas: true,
  getTools: true,
  call: true,
  getSystems: true,
  connectSystem: true,
  connectDiscoveredSystem: true,
  resolveSystemURL: true,
  getSystemsStatus: true,
  zadtTovStatus: true,
  installZadtTov: true,
  // DebugLaterClient
  getLogs: true,
  getLoginLog: true,
  // ProductLaterClient
  getImplementerStatus: true,
  listPKCS11Tokens: true,
  detectPKCS11Module: true,
  listModels: true,
  modelsInstalled: true,
  modelDownload: true,
  modelDelete: true,
  ollamaRuntimeState: true,
  installOllamaRuntime: true,
  uninstallOllamaRuntime: true,
  getSkills: true,
  getAgents: true,
  getRecommendStatus: true,
  agentFitGap: true,
  uploadFile: true,
  ocrAttachmentText: true,
  chat: true,
  compactChat: true,
  createBugReport: true,
  submitFeedback: true,
  // KBClient
  kbState: true,
  kbSync: true,
  kbQuery: true,
  kbDocs: true,
  kbDoc: true,
  kbAgents: true,
  // DocLibClient
  doclibList: true,
  doclibUpload: true,
  doclibGet: true,
  doclibDelete: true,
  doclibSearch: true,
  doclibStatus: true,
  // NotesClient
  sessionNotes: true,
  sessionNote: true,
  deleteSessionNote: true,
  // ConnectorsClient
  connectorsList: true,
  connectorsDetail: true,
  connectorsTest: true,
  connectorsResources: true,
  connectorsResource: true,
  connectorsNormalize: true,
  connectorsOAuthStart: true,
  connectorsFolders: true,
  // MindClient
  mindGraph: true,
  summarizeMind: true,
  mindSessions: true,
  mindSessionDetail: true,
  mindEntities: true,
  renameMindSession: true,
  deleteMindSession: true,
  mindHealth: true,
  pinMindSession: true,
  unpinMindSession: true,
  clearMind: true,
  // ProjectClient
  listProjects: true,
  createProject: true,
  getProjectSpec: true,
  saveProjectSpec: true,
  listProjectFiles: true,
  readProjectFile: true,
  saveProjectFile: true,
  revealProject: true,
  getActiveProject: true,
  setActiveProject: true,
  // BriefClient
  startBrief: true,
  getBriefState: true,
  askBriefQuestions: true,
  answerBriefQuestion: true,
  updateBriefRequirements: true,
  recordBriefEvidence: true,
  generateBriefDesign: true,
  planBriefObjects: true,
  recordBriefGeneratedFiles: true,
  recordBriefValidation: true,
  recordBriefRepair: true,
  stageBriefMemory: true,
  generateBriefManifest: true,
  advanceBriefPhase: true,
  renderBriefSpec: true,
  // DashboardClient
  listDashboards: true,
  getDashboardHTML: true,
  saveDashboard: true,
  deleteDashboard: true,
  listFlows: true,
  registerFlow: true,
  runFlow: true,
  flowHistory: true,
  // ProcessTriageClient
  processtriage: true,
  // UserMindClient
  usermindProfile: true,
  usermindFieldPut: true,
  usermindFieldDelete: true,
  usermindFieldDisagree: true,
  usermindConfirm: true,
  usermindPause: true,
  usermindClearAll: true,
  usermindExport: true,
  usermindSync: true,
  // ODataClient
  odataServices: true,
  odataDiscover: true,
  odataExpose: true,
  // InvoiceDeskClient
  registerInvoiceDeskCase: true,
  listInvoiceDeskCases: true,
  getInvoiceDeskCase: true,
  runInvoiceDeskAction: true,
  invoiceDeskKPIs: true,
  // CodingRunLaterClient
  getCodingRun: true,
  streamCodingRunEvents: 'stream',
  streamCodingRun: 'stream',
  createCodingRun: true,
  approveCodingRun: true,
  respondCodingRun: true,
  resolveCodingRunBudget: true,
  pauseCodingRun: true,
  resumeCodingRun: true,
  cancelCodingRun: true,
  restartCodingRun: true,
  forceStopCodingRun: true,
  deleteCodingRun: true,
  bulkDeleteCodingRuns: true,
  promoteCodingRun: true,
  getCodingRunDiff: true,
  getCodingRunTestResults: true,
  // BuildRunLaterClient
  createBuildRun: true,
  getBuildRun: true,
  streamBuildRunEvents: 'stream',
  listBuildRuns: true,
  approveBuildRun: true,
  cancelBuildRun: true,
  getBuildRunArtifact: true,
};

/** How long a stream whose code could not be loaded waits before it asks for the code again. */
const LATER_STREAM_RETRY_MS = 1000;

/**
 * The later surfaces' operations over `ctx`: each loads the chunk (once), then calls the real one.
 * A stream follows once the chunk is there; until it is, a failed load is asked for again.
 */
function laterOperations(ctx: ClientContext, load: LaterSurfacesLoader): object {
  // Made once; a failed load is asked for again at the next call.
  let surfaces: Promise<LaterSurfaces> | undefined;
  const ready = () =>
    (surfaces ??= load()
      .then((module) => module.createLaterSurfaces(ctx))
      .catch((error: unknown) => {
        surfaces = undefined;
        throw error;
      }));
  const operation =
    (name: keyof LaterSurfaces) =>
    async (...args: unknown[]): Promise<unknown> =>
      ((await ready())[name] as (...args: unknown[]) => Promise<unknown>)(...args);
  const stream =
    (name: keyof LaterSurfaces) =>
    (...args: unknown[]): (() => void) => {
      let ended = false;
      let end: (() => void) | undefined;
      let retry: ReturnType<typeof setTimeout> | undefined;
      const begin = () => {
        ready()
          .then((surfaces) => {
            if (!ended) end = (surfaces[name] as (...args: unknown[]) => () => void)(...args);
          })
          .catch(() => {
            if (!ended) retry = setTimeout(begin, LATER_STREAM_RETRY_MS);
          });
      };
      begin();
      return () => {
        ended = true;
        clearTimeout(retry);
        end?.();
      };
    };
  return Object.fromEntries(
    Object.entries(LATER_OPERATIONS).map(([name, kind]) => [
      name,
      (kind === 'stream' ? stream : operation)(name as keyof LaterSurfaces),
    ]),
  );
}

// The class gets its operations from the surface factories; the interface tells the compiler.
// eslint-disable-next-line @typescript-eslint/no-empty-object-type, @typescript-eslint/no-unsafe-declaration-merging -- merged into the class below
export interface HttpBridgeClient extends Client {}

/**
 * The client that talks to the engine. fetch, WebSocket and EventSource default to
 * the page's; `base` overrides the engine address (tests).
 */
// eslint-disable-next-line @typescript-eslint/no-unsafe-declaration-merging -- see the interface above
export class HttpBridgeClient {
  readonly #context: ClientContext;

  constructor(options: HttpBridgeClientOptions, laterSurfaces: LaterSurfacesLoader) {
    this.#context = createRequestContext(options);
    for (const create of surfaceFactories) Object.assign(this, create(this.#context));
    Object.assign(this, laterOperations(this.#context, laterSurfaces));
  }

  /** Installs, replaces or (with null) clears the token source of the learned-profile operations. */
  setTokenProvider(p: TokenProvider | null): void {
    this.#context.setTokenProvider(p);
  }
}
