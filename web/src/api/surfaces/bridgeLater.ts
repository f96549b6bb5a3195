// Engine core operations only views loaded on first use call: personas, tools, the raw tool call
// and the SAP system operations. They come with the later surfaces' chunk (laterSurfaces.ts).

import * as v from '../core/schema';
import { JSONLimitError, parseBoundedJSON } from '../core/boundedJSON';
import {
  invalidAnswerMessage,
  isNetworkFailure,
  readChecked,
  readTolerant,
  requestJSON,
  requestTolerant,
  sendRaw,
  type AnswerSchema,
  type RequestContext,
  type RequestSpec,
} from '../core/request';
import {
  ConnectResultSchema,
  ResolveSystemURLResultSchema,
  SystemStatusListSchema,
  SystemsResponseSchema,
  ZadtTovInstallResultSchema,
  ZadtTovStatusSchema,
  type ConnectDiscoveredRequest,
  type ConnectOptions,
  type ConnectResult,
  type ResolveSystemURLRequest,
  type ResolveSystemURLResult,
  type SystemStatus,
  type SystemsResponse,
  type ZadtTovInstallOptions,
  type ZadtTovInstallResult,
  type ZadtTovStatus,
} from '../types/sap';
import {
  CallResponseSchema,
  EffectiveToolsViewSchema,
  PersonasAnswerSchema,
  type CallRequest,
  type CallResponse,
  type EffectiveToolsView,
} from '../types/tools';
import type { PersonaSummary } from '../types/state';
import { sendOrTransport } from './answerFields';

export interface BridgeLaterClient {
  getPersonas(): Promise<PersonaSummary[]>;
  getTools(scope: string): Promise<EffectiveToolsView>;
  call(req: CallRequest): Promise<CallResponse>;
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
 * Sends a request that never fails on a status: the body of any answer is the result, checked by
 * `schema` (a body that is not JSON counts as {}). Gives undefined when the request could not be
 * sent at all, and `failed` with the label's invalid-answer message for a body of the wrong shape.
 */
async function postResult<S extends typeof ConnectResultSchema | typeof ResolveSystemURLResultSchema>(
  ctx: RequestContext,
  spec: RequestSpec,
  schema: S,
  failed: (error: string) => v.InferOutput<S>,
): Promise<v.InferOutput<S> | undefined> {
  let res: Response;
  try {
    res = await sendRaw(ctx, spec);
  } catch (err) {
    if (isNetworkFailure(err)) return undefined;
    throw err;
  }
  const invalid = () => failed(invalidAnswerMessage(spec.label));
  let body: unknown;
  try {
    body = parseBoundedJSON(await res.text());
  } catch (err) {
    if (err instanceof JSONLimitError) return invalid();
    body = {}; // Not JSON: the empty result.
  }
  const checked = v.safeParse(schema, body);
  return checked.success ? (checked.output as v.InferOutput<S>) : invalid();
}

async function connect(ctx: RequestContext, path: string, body: unknown): Promise<ConnectResult> {
  const spec: RequestSpec = { method: 'POST', path, json: body, label: 'connect', rule: 'status' };
  const answer = await postResult(ctx, spec, ConnectResultSchema, (error) => ({ ok: false, error }));
  return answer ?? { ok: false, transport: true, error: CONNECT_TRANSPORT_MESSAGE };
}

/** A step of the zadt-tov package on a system; an engine out of reach fails with `transportMessage`. */
async function zadtTovStep<S extends AnswerSchema>(
  ctx: RequestContext,
  step: 'status' | 'install',
  json: unknown,
  transportMessage: string,
  schema: S,
): Promise<v.InferOutput<S>> {
  const label = `zadt-tov ${step}`;
  const spec: RequestSpec = { method: 'POST', path: `/api/systems/zadt-tov/${step}`, json, label, rule: 'message' };
  return readChecked(await sendOrTransport(ctx, spec, transportMessage), spec, schema);
}

export function createBridgeLaterClient(ctx: RequestContext): BridgeLaterClient {
  return {
    async getPersonas() {
      const spec: RequestSpec = { path: '/api/personas', label: 'personas', rule: 'status' };
      return (await requestJSON(ctx, spec, PersonasAnswerSchema)).personas;
    },

    getTools(scope) {
      return requestJSON(
        ctx,
        { path: '/api/tools', query: { scope }, label: 'tools', rule: 'status' },
        EffectiveToolsViewSchema,
      );
    },

    async call(req) {
      // A network failure passes through: only answers of the engine become results.
      const spec: RequestSpec = { method: 'POST', path: '/api/request', json: req, label: 'call', rule: 'status' };
      const res = await sendRaw(ctx, spec);
      const result: CallResponse = await readTolerant(res, spec, CallResponseSchema);
      if (res.status === 503 && !result.error) result.error = 'engine unavailable';
      return result;
    },

    async getSystems() {
      const spec: RequestSpec = { path: '/api/systems', label: 'systems', rule: 'status' };
      const { systems, notice }: SystemsResponse = await requestJSON(ctx, spec, SystemsResponseSchema);
      return notice === undefined ? { systems } : { systems, notice };
    },

    connectSystem(opts) {
      return connect(ctx, '/api/systems/connect', opts ?? {});
    },

    connectDiscoveredSystem(req) {
      return connect(ctx, '/api/systems/connect-discovered', req);
    },

    async resolveSystemURL(req) {
      const spec: RequestSpec = {
        method: 'POST',
        path: '/api/systems/resolve-url',
        json: req,
        label: 'resolve url',
        rule: 'status',
      };
      // Unresolved, the typed address stays the operator's own entry.
      const unresolved = (error: string): ResolveSystemURLResult => ({
        ok: false,
        resolvedUrl: req.url ?? '',
        validated: false,
        resolution: 'operator',
        error,
      });
      return (
        (await postResult(ctx, spec, ResolveSystemURLResultSchema, unresolved)) ?? unresolved(RESOLVE_TRANSPORT_MESSAGE)
      );
    },

    async getSystemsStatus() {
      const spec: RequestSpec = { path: '/api/systems/status', label: 'systems status', rule: 'status' };
      return requestTolerant(ctx, spec, SystemStatusListSchema);
    },

    zadtTovStatus(systemId) {
      return zadtTovStep(ctx, 'status', { systemId }, ZADT_TOV_STATUS_TRANSPORT_MESSAGE, ZadtTovStatusSchema);
    },

    installZadtTov(opts) {
      return zadtTovStep(ctx, 'install', opts, ZADT_TOV_INSTALL_TRANSPORT_MESSAGE, ZadtTovInstallResultSchema);
    },
  };
}
