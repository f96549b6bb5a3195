// The engine client: one object of all 18 surfaces over one request context.

import {
  createRequestContext,
  type ClientContext,
  type HttpBridgeClientOptions,
  type TokenProvider,
} from './core/context';
import { createBridgeClient, type BridgeClient } from './surfaces/bridge';
import { createBriefClient, type BriefClient } from './surfaces/brief';
import { createBuildRunClient, type BuildRunClient } from './surfaces/buildRun';
import { createCodingRunClient, type CodingRunClient } from './surfaces/codingRun';
import { createConnectorsClient, type ConnectorsClient } from './surfaces/connectors';
import { createDashboardClient, type DashboardClient } from './surfaces/dashboard';
import { createDebugClient, type DebugClient } from './surfaces/debug';
import { createDocLibClient, type DocLibClient } from './surfaces/docLib';
import { createInvoiceDeskClient, type InvoiceDeskClient } from './surfaces/invoiceDesk';
import { createKBClient, type KBClient } from './surfaces/kb';
import { createMindClient, type MindClient } from './surfaces/mind';
import { createNotesClient, type NotesClient } from './surfaces/notes';
import { createODataClient, type ODataClient } from './surfaces/odata';
import { createProcessTriageClient, type ProcessTriageClient } from './surfaces/processTriage';
import { createProductClient, type ProductClient } from './surfaces/product';
import { createProfileClient, type ProfileClient } from './surfaces/profile';
import { createProjectClient, type ProjectClient } from './surfaces/project';
import { createUserMindClient, type UserMindClient } from './surfaces/userMind';

export type { HttpBridgeClientOptions, TokenProvider };

/** Everything a view may ask of the engine; implemented by HttpBridgeClient and the demo engine. */
export interface Client
  extends
    BridgeClient,
    ProductClient,
    KBClient,
    DocLibClient,
    NotesClient,
    ConnectorsClient,
    MindClient,
    DebugClient,
    ProjectClient,
    BriefClient,
    DashboardClient,
    CodingRunClient,
    ProcessTriageClient,
    ProfileClient,
    UserMindClient,
    ODataClient,
    BuildRunClient,
    InvoiceDeskClient {}

const surfaceFactories: ReadonlyArray<(ctx: ClientContext) => object> = [
  createBridgeClient,
  createProductClient,
  createKBClient,
  createDocLibClient,
  createNotesClient,
  createConnectorsClient,
  createMindClient,
  createDebugClient,
  createProjectClient,
  createBriefClient,
  createDashboardClient,
  createCodingRunClient,
  createProcessTriageClient,
  createProfileClient,
  createUserMindClient,
  createODataClient,
  createBuildRunClient,
  createInvoiceDeskClient,
];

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

  constructor(options: HttpBridgeClientOptions = {}) {
    this.#context = createRequestContext(options);
    for (const create of surfaceFactories) Object.assign(this, create(this.#context));
  }

  /** Installs, replaces or (with null) clears the token source of the learned-profile operations. */
  setTokenProvider(p: TokenProvider | null): void {
    this.#context.setTokenProvider(p);
  }
}
