// Connectors and OData exposure of the demo engine. The list is complete (the options' or the
// built-in four); the other operations answer the options or valid empty records.
import type { ConnectorsClient } from '../api/surfaces/connectors';
import type { ODataClient } from '../api/surfaces/odata';
import { ConnectorsError } from '../api/core/errors';
import { BUILTIN_CONNECTORS } from './builtinConnectors';
import { copy } from './copy';
import type { FakeState } from './state';

export function createFakeConnectors(state: FakeState): ConnectorsClient & ODataClient {
  const { options, record } = state;
  const connectors = options.connectors ?? {};
  const list = connectors.list ?? BUILTIN_CONNECTORS;
  const odata = options.odata ?? {};
  const guard = () => {
    if (connectors.error) throw connectors.error;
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
      return { ...copy(c), hasToken: false, usesBuiltinClient: c.type === 'gdrive' || c.type === 'onedrive' };
    },
    async connectorsTest() {
      if (connectors.testResult) return copy(connectors.testResult);
      guard();
      return { ok: true };
    },
    async connectorsResources() {
      guard();
      return [];
    },
    async connectorsResource(_id, resourceId) {
      guard();
      throw new ConnectorsError(`resource not found: ${resourceId}`, 404);
    },
    async connectorsNormalize(id, resourceId) {
      guard();
      return { source: id, resource: resourceId, kind: '', title: '', sections: [] };
    },
    async connectorsOAuthStart(id) {
      guard();
      const authUrl = id.includes('onedrive')
        ? 'https://login.microsoftonline.com/common/oauth2/v2.0/authorize?client_id=demo'
        : 'https://accounts.google.com/o/oauth2/v2/auth?client_id=demo';
      return { authUrl, state: `demo-state-${id}` };
    },
    async connectorsFolders() {
      guard();
      return [];
    },

    async odataServices() {
      return copy(odata.list ?? []);
    },
    async odataDiscover() {
      if (odata.discoverError) throw odata.discoverError;
      return copy(odata.discoverResult ?? odata.list ?? []);
    },
    async odataExpose(update) {
      if (odata.exposeError) throw odata.exposeError;
      record.lastODataExpose = copy(update);
    },
  };
}
