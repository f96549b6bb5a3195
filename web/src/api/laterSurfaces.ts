// The surfaces only views loaded on first use call: their own chunk, loaded at the first call of one
// of their operations (see HttpBridgeClient), so the first screen's script does not carry them.

import type { RequestContext } from './core/request';
import { createBridgeLaterClient, type BridgeLaterClient } from './surfaces/bridgeLater';
import { createBriefClient, type BriefClient } from './surfaces/brief';
import { createBuildRunLaterClient, type BuildRunLaterClient } from './surfaces/buildRunLater';
import { createCodingRunLaterClient, type CodingRunLaterClient } from './surfaces/codingRunLater';
import { createConnectorsClient, type ConnectorsClient } from './surfaces/connectors';
import { createDashboardClient, type DashboardClient } from './surfaces/dashboard';
import { createDebugLaterClient, type DebugLaterClient } from './surfaces/debugLater';
import { createDocLibClient, type DocLibClient } from './surfaces/docLib';
import { createInvoiceDeskClient, type InvoiceDeskClient } from './surfaces/invoiceDesk';
import { createKBClient, type KBClient } from './surfaces/kb';
import { createMindClient, type MindClient } from './surfaces/mind';
import { createNotesClient, type NotesClient } from './surfaces/notes';
import { createODataClient, type ODataClient } from './surfaces/odata';
import { createProcessTriageClient, type ProcessTriageClient } from './surfaces/processTriage';
import { createProductLaterClient, type ProductLaterClient } from './surfaces/productLater';
import { createProjectClient, type ProjectClient } from './surfaces/project';
import { createUserMindClient, type UserMindClient } from './surfaces/userMind';

export interface LaterSurfaces
  extends
    BridgeLaterClient,
    DebugLaterClient,
    ProductLaterClient,
    KBClient,
    DocLibClient,
    NotesClient,
    ConnectorsClient,
    MindClient,
    ProjectClient,
    BriefClient,
    DashboardClient,
    ProcessTriageClient,
    UserMindClient,
    ODataClient,
    InvoiceDeskClient,
    CodingRunLaterClient,
    BuildRunLaterClient {}

const laterFactories: ReadonlyArray<(ctx: RequestContext) => object> = [
  createBridgeLaterClient,
  createDebugLaterClient,
  createProductLaterClient,
  createKBClient,
  createDocLibClient,
  createNotesClient,
  createConnectorsClient,
  createMindClient,
  createProjectClient,
  createBriefClient,
  createDashboardClient,
  createProcessTriageClient,
  createUserMindClient,
  createODataClient,
  createInvoiceDeskClient,
  createCodingRunLaterClient,
  createBuildRunLaterClient,
];

export function createLaterSurfaces(ctx: RequestContext): LaterSurfaces {
  return Object.assign({}, ...laterFactories.map((create) => create(ctx))) as LaterSurfaces;
}
