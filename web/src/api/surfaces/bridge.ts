// Engine core: state, personas, tools, the raw tool call, shutdown, the live socket
// and the SAP system operations.

import {
  isNetworkFailure,
  requestJSON,
  requestTolerant,
  requestVoid,
  sendRaw,
  type RequestContext,
  type RequestSpec,
} from '../core/request';
import type { StreamEvent } from '../streams/events';
import { createLiveSocket } from '../streams/liveSocket';
import type {
  ConnectDiscoveredRequest,
  ConnectOptions,
  ConnectResult,
  ResolveSystemURLRequest,
  ResolveSystemURLResult,
  SystemStatus,
  SystemsResponse,
  ZadtTovInstallOptions,
  ZadtTovInstallResult,
  ZadtTovStatus,
} from '../types/sap';
import type { CallRequest, CallResponse, EffectiveToolsView, PersonaSummary, StateResponse } from '../types/state';
import { asRecord, listOrEmpty, readRecord, sendOrTransport } from './answerFields';

export interface BridgeClient {
  getState(): Promise<StateResponse>;
  getPersonas(): Promise<PersonaSummary[]>;
  getTools(scope: string): Promise<EffectiveToolsView>;
  call(req: CallRequest): Promise<CallResponse>;
  shutdown(): Promise<void>;
  setPersona(personaId: string): Promise<void>;
  subscribe(onEvent: (event: StreamEvent) => void): () => void;
  getSystems(): Promise<SystemsResponse>;
  connectSystem(opts?: ConnectOptions): Promise<ConnectResult>;
  connectDiscoveredSystem(req: ConnectDiscoveredRequest): Promise<ConnectResult>;
  resolveSystemURL(req: ResolveSystemURLRequest): Promise<ResolveSystemURLResult>;
  getSystemsStatus(): Promise<SystemStatus[]>;
  zadtTovStatus(systemId: string): Promise<ZadtTovStatus>;
  installZadtTov(opts: ZadtTovInstallOptions): Promise<ZadtTovInstallResult>;
}

export const CONNECT_TRANSPORT_MESSAGE =
  'Could not reach the local Quarn service. The connect request did not reach the backend (often a blocked CORS preflight or the Quarn process is not running).';
export const RESOLVE_TRANSPORT_MESSAGE =
  'Could not reach the local Quarn service. The endpoint resolution request did not reach the backend.';
export const ZADT_TOV_STATUS_TRANSPORT_MESSAGE = 'zadt-tov status: could not reach the local Quarn service';
export const ZADT_TOV_INSTALL_TRANSPORT_MESSAGE = 'zadt-tov install: could not reach the local Quarn service';

/**
 * Sends a request that never fails on a status: the body of any answer is the result
 * (not JSON counts as an empty object) and `ok` is false unless the engine said true.
 * Gives undefined when the request could not be sent at all.
 */
async function postResult(ctx: RequestContext, spec: RequestSpec): Promise<Record<string, unknown> | undefined> {
  let res: Response;
  try {
    res = await sendRaw(ctx, spec);
  } catch (err) {
    if (isNetworkFailure(err)) return undefined;
    throw err;
  }
  const body = await readRecord(res);
  return { ...body, ok: body.ok === true };
}

async function connect(ctx: RequestContext, path: string, body: unknown): Promise<ConnectResult> {
  const answer = await postResult(ctx, { method: 'POST', path, json: body, label: 'connect', rule: 'status' });
  if (!answer) return { ok: false, transport: true, error: CONNECT_TRANSPORT_MESSAGE };
  return answer as unknown as ConnectResult;
}

export function createBridgeClient(ctx: RequestContext): BridgeClient {
  const live = createLiveSocket(ctx);
  return {
    getState() {
      return requestJSON<StateResponse>(ctx, { path: '/api/state', label: 'state', rule: 'status' });
    },

    async getPersonas() {
      const body = await requestJSON<unknown>(ctx, { path: '/api/personas', label: 'personas', rule: 'status' });
      return listOrEmpty<PersonaSummary>(asRecord(body).personas);
    },

    getTools(scope) {
      return requestJSON<EffectiveToolsView>(ctx, {
        path: '/api/tools',
        query: { scope },
        label: 'tools',
        rule: 'status',
      });
    },

    async call(req) {
      // A network failure passes through: only answers of the engine become results.
      const res = await sendRaw(ctx, {
        method: 'POST',
        path: '/api/request',
        json: req,
        label: 'call',
        rule: 'status',
      });
      const body = await readRecord(res);
      const result = { ...body, ok: body.ok === true } as CallResponse;
      const error = body.error;
      if (res.status === 503 && (typeof error !== 'string' || error === '')) result.error = 'engine unavailable';
      return result;
    },

    async shutdown() {
      // The engine may stop before it answers properly; the answer says nothing useful.
      await sendRaw(ctx, { method: 'POST', path: '/api/shutdown', label: 'shutdown', rule: 'status' });
    },

    setPersona(personaId) {
      return requestVoid(ctx, {
        method: 'POST',
        path: '/api/persona',
        json: { personaId },
        label: 'switch persona',
        rule: 'message',
      });
    },

    subscribe(onEvent) {
      return live.subscribe(onEvent);
    },

    async getSystems() {
      const body = asRecord(
        await requestJSON<unknown>(ctx, { path: '/api/systems', label: 'systems', rule: 'status' }),
      );
      const systems: SystemsResponse = { systems: listOrEmpty(body.systems) };
      if (typeof body.notice === 'string') systems.notice = body.notice;
      return systems;
    },

    connectSystem(opts) {
      return connect(ctx, '/api/systems/connect', opts ?? {});
    },

    connectDiscoveredSystem(req) {
      return connect(ctx, '/api/systems/connect-discovered', req);
    },

    async resolveSystemURL(req) {
      const answer = await postResult(ctx, {
        method: 'POST',
        path: '/api/systems/resolve-url',
        json: req,
        label: 'resolve url',
        rule: 'status',
      });
      if (!answer) {
        return {
          ok: false,
          resolvedUrl: req.url ?? '',
          validated: false,
          resolution: 'operator',
          error: RESOLVE_TRANSPORT_MESSAGE,
        };
      }
      return answer as unknown as ResolveSystemURLResult;
    },

    async getSystemsStatus() {
      const body = await requestTolerant<unknown>(
        ctx,
        { path: '/api/systems/status', label: 'systems status', rule: 'status' },
        [],
      );
      return listOrEmpty<SystemStatus>(body);
    },

    async zadtTovStatus(systemId) {
      const spec: RequestSpec = {
        method: 'POST',
        path: '/api/systems/zadt-tov/status',
        json: { systemId },
        label: 'zadt-tov status',
        rule: 'message',
      };
      const res = await sendOrTransport(ctx, spec, ZADT_TOV_STATUS_TRANSPORT_MESSAGE);
      return (await readRecord(res)) as unknown as ZadtTovStatus;
    },

    async installZadtTov(opts) {
      const spec: RequestSpec = {
        method: 'POST',
        path: '/api/systems/zadt-tov/install',
        json: opts,
        label: 'zadt-tov install',
        rule: 'message',
      };
      const res = await sendOrTransport(ctx, spec, ZADT_TOV_INSTALL_TRANSPORT_MESSAGE);
      return (await readRecord(res)) as unknown as ZadtTovInstallResult;
    },
  };
}
