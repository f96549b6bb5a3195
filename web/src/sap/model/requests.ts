// What the wizard sends: endpoint resolutions, the discovered connect and the manual row.
import type {
  ConnectDiscoveredRequest,
  ConnectOptions,
  FileSettings,
  ResolveSystemURLRequest,
  ResolveSystemURLResult,
  SAPSystem,
  SystemSummary,
} from '../../api';
import { effectiveURL, entryName, type AuthMethod, type SettingsDraft, type WizardMode } from './draft';

const MAPPING = 'Mapping the SAP endpoint for ';
const CONNECTING = 'Connecting to ';

/** The transient secrets of step 3; only the chosen method's secret ever travels. */
export interface Credentials {
  authMethod: AuthMethod;
  user: string;
  password: string;
  pin: string;
}

/** Keeps only the keys whose value is a non-empty text. */
function present<T extends object>(fields: { [K in keyof T]?: string }): Partial<T> {
  const out: Record<string, string> = {};
  for (const [key, value] of Object.entries(fields)) {
    if (typeof value === 'string' && value !== '') out[key] = value;
  }
  return out as Partial<T>;
}

export interface PlannedResolve {
  title: string;
  request: ResolveSystemURLRequest;
}

/** The background resolution a pick starts, or null when the entry has nothing to probe. */
export function pickResolve(entry: SystemSummary, draft: SettingsDraft): PlannedResolve | null {
  if (!entry.url && !draft.host) return null;
  return {
    title: MAPPING + (entryName(entry) || 'the system'),
    request: present<ResolveSystemURLRequest>({
      url: entry.url,
      host: draft.host,
      sysnr: draft.sysnr,
      router: entry.router,
    }),
  };
}

export interface LeaveSettingsInput {
  mode: WizardMode;
  draft: SettingsDraft;
  picked: SystemSummary | null;
  resolution: ResolveSystemURLResult | null;
  typedURL: boolean;
}

/** The resolution leaving step 2 runs, or null: an unedited pick was already probed. */
export function leaveSettingsResolve({
  mode,
  draft,
  picked,
  resolution,
  typedURL,
}: LeaveSettingsInput): PlannedResolve | null {
  const url = draft.url.trim();
  const host = draft.host.trim();
  const router = draft.router.trim();
  const edited =
    mode === 'manual' ||
    (url !== (picked?.url ?? '') && url !== (resolution?.resolvedUrl ?? '')) ||
    router !== (picked?.router ?? '');
  if (!edited || (url === '' && host === '')) return null;
  return {
    title: MAPPING + (draft.sid.trim() || host || 'the system'),
    // A derived address is left to the engine to derive, so it keeps the provenance "convention".
    request: present<ResolveSystemURLRequest>({
      url: typedURL || mode === 'discovered' ? url : undefined,
      host,
      sysnr: draft.sysnr.trim(),
      router,
    }),
  };
}

/** The resolution's address is adopted when it is a validated, different one. */
export function adoptedURL(answer: ResolveSystemURLResult, current: string): string | null {
  if (!answer.ok || !answer.validated || !answer.resolvedUrl || answer.resolvedUrl === current) return null;
  return answer.resolvedUrl;
}

export function connectTitle(mode: WizardMode, draft: SettingsDraft, picked: SystemSummary | null): string {
  const name = mode === 'discovered' && picked ? entryName(picked) : draft.sid.trim();
  return CONNECTING + (name || 'the system');
}

function secrets(credentials: Credentials): Pick<ConnectDiscoveredRequest, 'password' | 'clientCertPIN'> {
  if (credentials.authMethod === 'password')
    return present<ConnectDiscoveredRequest>({ password: credentials.password });
  if (credentials.authMethod === 'clientcert')
    return present<ConnectDiscoveredRequest>({ clientCertPIN: credentials.pin });
  return {};
}

/** One request: the engine finds the entry by sid or alias, saves its row and connects. */
export function discoveredConnectRequest(
  entry: SystemSummary,
  draft: SettingsDraft,
  resolution: ResolveSystemURLResult | null,
  credentials: Credentials,
  runId: string,
): ConnectDiscoveredRequest {
  const url = draft.url.trim();
  const router = draft.router.trim();
  const override = url !== '' && url !== (entry.url ?? '') ? url : undefined;
  // The discovered router belongs to the discovered endpoint; a new address would tunnel through the wrong hop.
  const routerSent = override ? (router !== (entry.router ?? '') ? router : undefined) : router;
  const provenance =
    override && resolution?.validated ? { urlResolution: resolution.resolution, urlVersion: resolution.version } : {};
  return {
    ...(entry.sid ? { sid: entry.sid } : present<ConnectDiscoveredRequest>({ alias: entry.aliases?.[0] })),
    runId,
    ...present<ConnectDiscoveredRequest>({
      user: credentials.user.trim(),
      client: draft.client.trim(),
      language: draft.language.trim(),
      router: routerSent,
      url: override,
      ...provenance,
    }),
    authMethod: credentials.authMethod,
    ...secrets(credentials),
  };
}

/** The row id of a manual connection; stored settings already use this form. */
export function manualRowId(draft: SettingsDraft): string {
  return `sys-${draft.sid.trim().toLowerCase()}-${effectiveURL(draft)}`;
}

export function manualRow(
  draft: SettingsDraft,
  resolution: ResolveSystemURLResult | null,
  typedURL: boolean,
  credentials: Credentials,
): SAPSystem {
  // A probe that reached the endpoint directly proves no router is needed; one would target the wrong network.
  const direct = resolution !== null && !resolution.routerUsed && (resolution.validated || resolution.reached === true);
  return {
    id: manualRowId(draft),
    name: draft.sid.trim(),
    url: effectiveURL(draft),
    client: draft.client.trim(),
    language: draft.language.trim() || 'EN',
    ...present<SAPSystem>({ user: credentials.user.trim() }),
    ...(credentials.authMethod === 'password' ? present<SAPSystem>({ password: credentials.password }) : {}),
    authMethod: credentials.authMethod,
    ...(direct ? {} : present<SAPSystem>({ router: draft.router.trim() })),
    urlResolution: resolution?.resolution || (typedURL ? 'operator' : 'convention'),
    ...present<SAPSystem>({ urlVersion: resolution?.version }),
  };
}

/** The settings with the row in place of its namesake (or appended) and made active. */
export function withActiveSystem(settings: FileSettings, row: SAPSystem): FileSettings {
  const systems = settings.sap?.systems ?? [];
  const at = systems.findIndex((system) => system.id === row.id);
  const next = at === -1 ? [...systems, row] : systems.map((system, i) => (i === at ? row : system));
  return { ...settings, sap: { ...settings.sap, systems: next, activeId: row.id } };
}

/** The options of the manual path's connect: a PIN only for a certificate. */
export function manualConnectOptions(credentials: Credentials, runId: string): ConnectOptions {
  const pin = credentials.pin.trim();
  return credentials.authMethod === 'clientcert' && pin !== '' ? { runId, clientCertPIN: pin } : { runId };
}
