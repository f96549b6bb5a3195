// Connectors and OData exposure of the demo engine: the options' connectors and services, else
// the built-in ones with their resources, folders and services.
import type { ConnectorsClient } from '../api/surfaces/connectors';
import type { ODataClient } from '../api/surfaces/odata';
import { ConnectorsError } from '../api/core/errors';
import {
  BUILTIN_CONNECTORS,
  BUILTIN_FOLDERS,
  BUILTIN_ODATA_SERVICES,
  BUILTIN_RESOURCES,
  DEMO_JIRA_HOST,
} from './builtinConnectors';
import { copy } from './copy';
import type { FakeState } from './state';

export function createFakeConnectors(state: FakeState): ConnectorsClient & ODataClient {
  const { options, record } = state;
  const connectors = options.connectors ?? {};
  const list = connectors.list ?? BUILTIN_CONNECTORS;
  const odata = options.odata ?? {};
  let services = copy(odata.list ?? BUILTIN_ODATA_SERVICES);
  const guard = () => {
    if (connectors.error) throw connectors.error;
  };
  const resourceOf = (id: string, resourceId: string) => {
    const found = (BUILTIN_RESOURCES[id] ?? []).find((r) => r.id === resourceId);
    if (!found) throw new ConnectorsError(`resource not found: ${resourceId}`, 404);
    return found;
  };
  const listed = (id: string) => {
    const found = list.find((c) => c.id === id);
    if (!found) throw new ConnectorsError(`unknown connector: ${id}`, 404);
    return found;
  };

  return {
    async connectorsList() {
      guard();
      return copy(list);
    },
    async connectorsDetail(id) {
      guard();
      const c = listed(id);
      const usesBuiltinClient = c.type === 'gdrive' || c.type === 'onedrive';
      if (id.startsWith('conn-mcp')) return { ...copy(c), hasToken: false, usesBuiltinClient };
      return {
        ...copy(c),
        baseUrl: DEMO_JIRA_HOST,
        hasToken: true,
        params: { email: 'demo.user@example.com' },
        headerNames: ['X-Custom'],
        usesBuiltinClient,
      };
    },
    async connectorsTest() {
      if (connectors.testResult) return copy(connectors.testResult);
      guard();
      return { ok: true };
    },
    async connectorsResources(id, kind) {
      guard();
      const all = BUILTIN_RESOURCES[id] ?? [];
      return copy(kind ? all.filter((r) => r.kind === kind) : all);
    },
    async connectorsResource(id, resourceId) {
      guard();
      return copy(resourceOf(id, resourceId));
    },
    async connectorsNormalize(id, resourceId) {
      guard();
      const r = resourceOf(id, resourceId);
      return {
        source: id,
        resource: r.id,
        kind: r.kind,
        title: r.title,
        sections: [
          { heading: 'Title', body: r.title },
          { heading: 'Summary', body: r.summary ?? '' },
          { heading: 'Content', body: r.content ?? '' },
        ],
      };
    },
    async connectorsOAuthStart(id) {
      guard();
      const authUrl = id.includes('onedrive')
        ? 'https://login.microsoftonline.com/common/oauth2/v2.0/authorize?client_id=demo'
        : 'https://accounts.google.com/o/oauth2/v2/auth?client_id=demo';
      return { authUrl, state: `demo-state-${id}` };
    },
    async connectorsFolders(id) {
      guard();
      return copy(BUILTIN_FOLDERS[id] ?? []);
    },

    async odataServices() {
      return copy(services);
    },
    async odataDiscover() {
      if (odata.discoverError) throw odata.discoverError;
      return copy(odata.discoverResult ?? services);
    },
    async odataExpose(update) {
      if (odata.exposeError) throw odata.exposeError;
      record.lastODataExpose = copy(update);
      // The demo keeps the switches for the page's life, as the engine persists them.
      for (const change of update.services) {
        services = services.map((s) =>
          s.technical_name === change.technical_name ? { ...s, exposed: change.exposed } : s,
        );
      }
    },
  };
}
