// Which SAP Gateway (OData) services the engine exposes to the assistant.
import { ODataError } from '../core/errors';
import { requestVoid, type RequestContext } from '../core/request';
import { ODataServiceViewSchema, type ODataExposureUpdate, type ODataServiceView } from '../types/connectors';
import { requestList } from './listRequest';

export interface ODataClient {
  /** An empty list, not an error, before the first discovery. */
  odataServices(): Promise<ODataServiceView[]>;
  /** Reads the Gateway catalog of the active SAP system. */
  odataDiscover(): Promise<ODataServiceView[]>;
  /** One request per save, so that the SAP tool server reconnects once. */
  odataExpose(update: ODataExposureUpdate): Promise<void>;
}

export function createODataClient(ctx: RequestContext): ODataClient {
  return {
    odataServices: () =>
      requestList(
        ctx,
        { path: '/api/odata/services', label: 'odata services', errorKind: ODataError },
        ODataServiceViewSchema,
        'odata',
      ),
    odataDiscover: () =>
      requestList(
        ctx,
        { method: 'POST', path: '/api/odata/discover', label: 'odata discover', errorKind: ODataError },
        ODataServiceViewSchema,
      ),
    odataExpose: (update) =>
      requestVoid(ctx, {
        method: 'PUT',
        path: '/api/odata/expose',
        json: update,
        label: 'odata expose',
        rule: 'message',
        errorKind: ODataError,
      }),
  };
}
