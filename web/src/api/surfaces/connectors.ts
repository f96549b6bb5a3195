// Configured connectors: readiness, resources and the drive authorisation flow.
import { ConnectorsError } from '../core/errors';
import { requestJSON, type RequestContext, type RequestSpec } from '../core/request';
import {
  ConnectorDetailSchema,
  ConnectorDocViewSchema,
  ConnectorOAuthStartSchema,
  ConnectorResourceViewSchema,
  ConnectorSummarySchema,
  ConnectorTestResultSchema,
  type ConnectorDetail,
  type ConnectorDocView,
  type ConnectorOAuthStart,
  type ConnectorResourceView,
  type ConnectorSummary,
  type ConnectorTestResult,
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
    connectorsList: () => requestList(ctx, get('connectors', '/api/connectors', {}), ConnectorSummarySchema),
    connectorsDetail: (id) =>
      requestJSON(ctx, get('connectors detail', '/api/connectors/detail', { id }), ConnectorDetailSchema),
    connectorsTest: async (id) => {
      const spec = post('connectors test', '/api/connectors/test', { id });
      const { ok, reason } = await requestJSON(ctx, spec, ConnectorTestResultSchema);
      return reason === undefined ? { ok } : { ok, reason };
    },
    connectorsResources: (id, kind) =>
      requestList(
        ctx,
        get('connectors resources', '/api/connectors/resources', { id, kind }),
        ConnectorResourceViewSchema,
        'connectors',
      ),
    connectorsResource: (id, resourceId) =>
      requestJSON(
        ctx,
        get('connectors resource', '/api/connectors/resource', { id, rid: resourceId }),
        ConnectorResourceViewSchema,
      ),
    connectorsNormalize: (id, resourceId) =>
      requestJSON(
        ctx,
        post('connectors normalize', '/api/connectors/normalize', { id, resourceId }),
        ConnectorDocViewSchema,
      ),
    connectorsOAuthStart: async (id) => {
      const spec = post('connectors oauth start', '/api/connectors/oauth/start', { id });
      const { authUrl, state } = await requestJSON(ctx, spec, ConnectorOAuthStartSchema);
      return { authUrl, state };
    },
    connectorsFolders: (id) =>
      requestList(
        ctx,
        get('connectors folders', '/api/connectors/folders', { id }),
        ConnectorResourceViewSchema,
        'connectors',
      ),
  };
}
