// The connect flows of the SAP connections section: the form's SAP GUI, ABAP Cloud and browser
// login connects, and the connect of a table row straight from discovery. Each saves the row
// as the active system, asks the engine to connect, and reports what the form shows.
import {
  TransportError,
  type Client,
  type ConnectResult,
  type FileSettings,
  type SAPSystem,
  messageOf,
} from '../../api';
import {
  cloudDraftFromKey,
  cloudRefusalMessage,
  refusedOutcome,
  sapGuiConnectCheck,
  type ConnectOutcome,
} from '../model/connectChecks';
import { newConnectRunID } from '../model/progressRun';
import { isSAPSLCModulePath, tokenCheckFailure, type TokenDiscovery } from '../model/smartCard';
import {
  authMethodOf,
  loadDraftFrom,
  normalizeSAPDraft,
  preparedSAPSystem,
  sapRows,
  SAP_CONNECT_CLOUD_BROWSER_GUIDANCE,
  SAP_CONNECT_TRANSPORT_GUIDANCE,
  withRow,
} from '../model/systems';
import type { ConnectionProgressController } from '../progress/ConnectionProgressProvider';

export type ConnectClient = Pick<Client, 'connectSystem' | 'connectDiscoveredSystem' | 'listPKCS11Tokens'>;

export interface ConnectDeps {
  client: ConnectClient;
  progress: ConnectionProgressController;
  /** Writes the working copy changed by `edit` through the shared store; answers what the engine stored. */
  save(edit: (working: FileSettings) => FileSettings): Promise<FileSettings>;
  /** Runs a connect, which may change the document on the engine's side, through the shared store. */
  changeOnEngine<T>(operation: () => Promise<T>): Promise<T>;
  /** The engine's document as the shared store holds it. */
  engineDocument(): FileSettings | null;
  onSaved(doc: FileSettings): void;
  onConnected?: () => void;
}

export interface FlowOutcome {
  result: ConnectOutcome;
  /** The row the form shows afterwards (selected and loaded). */
  load?: SAPSystem;
  /** The connect request went out, so the PIN it carried is spent. */
  pinSent?: boolean;
  /** A failed smart-card check, for the discovery banner. */
  tokenCheck?: TokenDiscovery;
}

const CONNECTED = 'Connected';

function failed(systemId: string, message: string): FlowOutcome {
  return { result: { ok: false, message, systemId } };
}

/** Writes the whole working copy with `row` as the active system; answers the stored row. */
async function saveActiveRow(deps: ConnectDeps, row: SAPSystem): Promise<{ saved: FileSettings; load: SAPSystem }> {
  const saved = await deps.save((current) => ({
    ...current,
    sap: { systems: withRow(sapRows(current.sap), row), activeId: row.id },
  }));
  const stored = sapRows(saved.sap).find((r) => r.id === row.id);
  return { saved, load: stored ? normalizeSAPDraft(stored) : row };
}

interface FormConnect {
  deps: ConnectDeps;
  row: SAPSystem;
  pin?: string;
  refusal(answer: ConnectResult): string;
  tokenCheck: boolean;
}

async function connectFormRow({ deps, row, pin, refusal, tokenCheck }: FormConnect): Promise<FlowOutcome> {
  const { client, progress } = deps;
  const runId = newConnectRunID();
  let ended = false;
  const end = (error?: string) => {
    if (ended) return;
    ended = true;
    progress.end(error ? { runId, error } : { runId });
  };
  progress.begin(runId, `Connecting to ${row.name || row.url}`);
  let load: SAPSystem | undefined;
  let pinSent = false;
  try {
    if (tokenCheck) {
      const module = row.clientCertPKCS11Module ?? '';
      progress.step('Checking the smart-card tokens', module);
      const failure = tokenCheckFailure(await client.listPKCS11Tokens(module), row.clientCertPKCS11TokenLabel ?? '');
      if (failure) {
        end(failure.message);
        return { ...failed(row.id, failure.message), tokenCheck: failure };
      }
    }
    progress.step('Saving the system row', row.url);
    const { saved, load: stored } = await saveActiveRow(deps, row);
    load = stored;
    const trimmedPin = (pin ?? '').trim();
    pinSent = true;
    const answer = await deps.changeOnEngine(() =>
      client.connectSystem(trimmedPin ? { runId, clientCertPIN: trimmedPin } : { runId }),
    );
    if (!answer.ok) {
      const message = answer.transport ? SAP_CONNECT_TRANSPORT_GUIDANCE : refusal(answer);
      end(answer.error || 'Connect failed');
      return { result: refusedOutcome(row.id, answer, message), load, pinSent };
    }
    end();
    deps.onSaved(saved);
    deps.onConnected?.();
    return { result: { ok: true, message: CONNECTED, systemId: row.id }, load, pinSent };
  } catch (err) {
    const message = err instanceof TransportError ? SAP_CONNECT_TRANSPORT_GUIDANCE : messageOf(err);
    end(messageOf(err));
    return { ...failed(row.id, message), load, pinSent };
  } finally {
    end();
  }
}

/** "Connect" of an SAP GUI draft. */
export async function connectSAPGuiDraft(deps: ConnectDeps, draft: SAPSystem, pin: string): Promise<FlowOutcome> {
  const method = authMethodOf(draft);
  const row = preparedSAPSystem(draft, method);
  const missing = sapGuiConnectCheck(row, method);
  if (missing) return failed(row.id, missing);
  const token = method === 'clientcert' && row.clientCertSource === 'pkcs11';
  return connectFormRow({
    deps,
    row,
    pin: token ? pin : undefined,
    refusal: (answer) => answer.error || 'connect failed',
    tokenCheck: token && !isSAPSLCModulePath(row.clientCertPKCS11Module),
  });
}

/** "Connect" of an ABAP Cloud draft with its service key. */
export async function connectCloudDraft(deps: ConnectDeps, draft: SAPSystem): Promise<FlowOutcome> {
  const keyed = cloudDraftFromKey(draft);
  if (!keyed.ok) return failed(draft.id, keyed.error);
  const row = preparedSAPSystem(keyed.draft, 'password');
  return connectFormRow({ deps, row, refusal: (answer) => cloudRefusalMessage(answer.error), tokenCheck: false });
}

export const BROWSER_LOGIN_PENDING = 'Opening browser for SAP IAS login… complete the login in the window that opens.';

/** "Log in with browser": no overlay; the request returns once the engine finished the browser flow. */
export async function browserLogin(deps: ConnectDeps, draft: SAPSystem): Promise<FlowOutcome> {
  const keyed = cloudDraftFromKey(draft);
  if (!keyed.ok) return failed(draft.id, keyed.error);
  const row = preparedSAPSystem({ ...keyed.draft, cloudAuthMode: 'browser' }, 'password');
  let load: SAPSystem | undefined;
  try {
    const { saved, load: stored } = await saveActiveRow(deps, row);
    load = stored;
    const answer = await deps.changeOnEngine(() => deps.client.connectSystem());
    if (!answer.ok) {
      const message = answer.transport ? SAP_CONNECT_TRANSPORT_GUIDANCE : SAP_CONNECT_CLOUD_BROWSER_GUIDANCE;
      return { result: refusedOutcome(row.id, answer, message), load };
    }
    deps.onSaved(saved);
    deps.onConnected?.();
    return { result: { ok: true, message: CONNECTED, systemId: row.id }, load };
  } catch (err) {
    const message = err instanceof TransportError ? SAP_CONNECT_TRANSPORT_GUIDANCE : SAP_CONNECT_CLOUD_BROWSER_GUIDANCE;
    return { ...failed(row.id, message), load };
  }
}

/** The plug button of a table row: the engine finds the system by name, saves and connects it. */
export async function connectFromRow(deps: ConnectDeps, row: SAPSystem): Promise<FlowOutcome> {
  const { client, progress } = deps;
  const runId = newConnectRunID();
  progress.begin(runId, `Connecting to ${row.name || row.url || 'system'}`);
  let answer: ConnectResult;
  try {
    answer = await deps.changeOnEngine(() =>
      client.connectDiscoveredSystem({
        sid: row.name,
        user: row.user,
        password: row.password,
        client: row.client,
        language: row.language,
        authMethod: row.authMethod,
        runId,
      }),
    );
  } catch (err) {
    progress.end({ runId, error: messageOf(err) });
    return failed(row.id, messageOf(err));
  }
  if (!answer.ok) {
    const message = answer.error || 'Connect failed';
    progress.end({ runId, error: message });
    return { result: refusedOutcome(row.id, answer, message) };
  }
  progress.end({ runId });
  const id = answer.systemId || row.id;
  // The store read the document the engine wrote; when that read failed the form shows the clicked row.
  const stored = sapRows(deps.engineDocument()?.sap).find((r) => r.id === id);
  const load = loadDraftFrom(stored ?? row);
  deps.onConnected?.();
  return { result: { ok: true, message: CONNECTED, systemId: load.id }, load };
}
