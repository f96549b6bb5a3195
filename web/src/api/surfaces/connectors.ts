// Configured connectors: readiness, resources and the drive authorisation flow.
import { ConnectorsError } from '../core/errors';
import { requestJSON, type RequestContext, type RequestSpec } from '../core/request';
import type {
  ConnectorDetail,
  ConnectorDocView,
  ConnectorOAuthStart,
  ConnectorResourceView,
  ConnectorSummary,
  ConnectorTestResult,
} from '../types/connectors';
import { requestList, type ListSpec } from './listRequest';

export interface ConnectorsClient {
  /** Readiness without dialling out. */
  connectorsList(): Promise<ConnectorSummary[]>;
  connectorsDetail(id: string): Promise<ConnectorDetail>;
  /** A failed connection is a result with `ok` false; only a failure of the service fails. */
  connectorsTest(id: string): Promise<ConnectorTestResult>;
  connectorsResources(id: string, kind?: string): Promise<ConnectorResourceView[]>;
  connectorsResource(id: string, resourceId: string): Promise<ConnectorResourceView>;
  connectorsNormalize(id: string, resourceId: string): Promise<ConnectorDocView>;
  connectorsOAuthStart(id: string): Promise<ConnectorOAuthStart>;
  /** Sub-folders for the folder picker of a drive connector. */
  connectorsFolders(id: string): Promise<ConnectorResourceView[]>;
}

// Every connector query is form encoded.
function get(label: string, path: string, query: Record<string, string | undefined>): ListSpec & RequestSpec {
  return { path, query, formQuery: true, label, rule: 'message', errorKind: ConnectorsError };
}

function post(label: string, path: string, json: unknown): RequestSpec {
  return { method: 'POST', path, json, label, rule: 'message', errorKind: ConnectorsError };
}

export function createConnectorsClient(ctx: RequestContext): ConnectorsClient {
  return {
    connectorsList: () => requestList(ctx, get('connectors', '/api/connectors', {})),
    connectorsDetail: (id) => requestJSON(ctx, get('connectors detail', '/api/connectors/detail', { id })),
    connectorsTest: async (id) => {
      const { ok, reason } = await requestJSON<ConnectorTestResult>(
        ctx,
        post('connectors test', '/api/connectors/test', { id }),
      );
      return reason === undefined ? { ok } : { ok, reason };
    },
    connectorsResources: (id, kind) =>
      requestList(ctx, get('connectors resources', '/api/connectors/resources', { id, kind }), 'connectors'),
    connectorsResource: (id, resourceId) =>
      requestJSON(ctx, get('connectors resource', '/api/connectors/resource', { id, rid: resourceId })),
    connectorsNormalize: (id, resourceId) =>
      requestJSON(ctx, post('connectors normalize', '/api/connectors/normalize', { id, resourceId })),
    connectorsOAuthStart: async (id) => {
      const { authUrl, state } = await requestJSON<ConnectorOAuthStart>(
        ctx,
        post('connectors oauth start', '/api/connectors/oauth/start', { id }),
      );
      return { authUrl, state };
    },
    connectorsFolders: (id) =>
      requestList(ctx, get('connectors folders', '/api/connectors/folders', { id }), 'connectors'),
  };
}
