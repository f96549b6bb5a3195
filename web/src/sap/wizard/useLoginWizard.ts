// One opening of the SAP login wizard: its steps' model (model/wizard.ts) and the requests its
// buttons make. The hook lives only while the dialog is open, so every opening starts blank and
// closing drops the secrets.
import { useReducer, useRef, useState } from 'react';
import { type Client, type ResolveSystemURLResult, type SystemSummary, messageOf } from '../../api';
import type { SettingsWrites } from '../../settings';
import { useOptionalToast } from '../../ui';
import { useEngineRead } from '../../ui/views';
import { draftFromPick, effectiveURL, entryName, type AuthMethod, type SettingsDraft } from '../model/draft';
import {
  connectTitle,
  discoveredConnectRequest,
  leaveSettingsResolve,
  manualConnectOptions,
  manualRow,
  pickResolve,
  withActiveSystem,
  type PlannedResolve,
} from '../model/requests';
import { newConnectRunID } from '../model/progressRun';
import { INITIAL_WIZARD, wizardReducer, type WizardAction } from '../model/wizard';
import { useOptionalConnectionProgress } from '../progress/ConnectionProgressProvider';

export type WizardClient = Pick<
  Client,
  'getSystems' | 'resolveSystemURL' | 'connectDiscoveredSystem' | 'connectSystem'
>;

export const LANDSCAPE_READ_FAILED =
  'Could not read the local SAP GUI landscape. You can still create a connection manually.';
const CONNECT_FAILED = 'Connect failed.';

interface AskedResolve {
  plan: PlannedResolve;
  resolved(answer: ResolveSystemURLResult): Extract<WizardAction, { type: 'resolved' }>;
  /** 'leave': the logon step follows the resolution. */
  after: 'pick' | 'leave';
}

export function useLoginWizard(
  client: WizardClient,
  settings: SettingsWrites,
  onConnected: (systemId?: string) => void,
) {
  const progress = useOptionalConnectionProgress();
  const toast = useOptionalToast();
  const [state, dispatch] = useReducer(wizardReducer, INITIAL_WIZARD);
  const { mode, draft, picked, resolution, typedURL, authMethod, user, password, pin } = state;

  const busyRef = useRef(false);

  useEngineRead(() => client.getSystems(), [client], {
    onAnswer: (answer) => dispatch({ type: 'landscape', systems: answer.systems ?? [], notice: answer.notice ?? null }),
    onFailure: () => dispatch({ type: 'landscape', systems: [], notice: LANDSCAPE_READ_FAILED }),
  });

  // The resolution asked for last; only its answer applies, and only while this opening lasts.
  const [asked, setAsked] = useState<AskedResolve | null>(null);
  const settled = () => {
    dispatch({ type: 'resolving', on: false });
    if (asked?.after === 'leave') dispatch({ type: 'show-logon' });
  };
  // The resolution is best effort: on a failure the user goes on with the address as entered.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- no read before a resolution is asked for
  useEngineRead(asked ? () => resolveUnderOverlay(asked) : null, [asked], {
    onAnswer: (answer) => {
      if (answer.ok && asked) dispatch(asked.resolved(answer));
      settled();
    },
    onFailure: settled,
  });

  /** Runs a resolution under the overlay; it never blocks the wizard. */
  const resolveUnderOverlay = async ({ plan }: AskedResolve) => {
    const runId = newConnectRunID();
    progress.begin(runId, plan.title);
    try {
      return await client.resolveSystemURL({ ...plan.request, runId });
    } finally {
      progress.end({ runId });
    }
  };

  const resolve = (plan: PlannedResolve, resolved: AskedResolve['resolved'], after: AskedResolve['after']) => {
    dispatch({ type: 'resolving', on: true });
    setAsked({ plan, resolved, after });
  };

  const pick = (entry: SystemSummary) => {
    dispatch({ type: 'pick', entry });
    const plan = pickResolve(entry, draftFromPick(entry));
    if (!plan) return;
    // An edit made meanwhile wins over the engine's address.
    const cameWith = entry.url ?? '';
    resolve(plan, (answer) => ({ type: 'resolved', answer, after: 'pick', cameWith }), 'pick');
  };

  /** The logon step follows once the address is resolved, or at once when there is nothing to resolve. */
  const leaveSettings = () => {
    const plan = leaveSettingsResolve({ mode, draft, picked, resolution, typedURL });
    if (plan) resolve(plan, (answer) => ({ type: 'resolved', answer, after: 'leave' }), 'leave');
    else dispatch({ type: 'show-logon' });
  };

  const finish = async () => {
    if (busyRef.current) return;
    busyRef.current = true;
    dispatch({ type: 'finish-started' });
    const runId = newConnectRunID();
    const credentials = { authMethod, user, password, pin };
    progress.begin(runId, connectTitle(mode, draft, picked));
    let failure: string | null = null;
    try {
      if (mode === 'discovered' && picked) {
        // The engine saves the row before it tries the logon: the store reads it back either way.
        const request = discoveredConnectRequest(picked, draft, resolution, credentials, runId);
        const result = await settings.changeOnEngine(() => client.connectDiscoveredSystem(request));
        if (!result.ok) failure = result.error || CONNECT_FAILED;
        else connected(runId, entryName(picked) || 'system', result.systemId);
      } else {
        progress.step('Saving the system row', effectiveURL(draft));
        const row = manualRow(draft, resolution, typedURL, credentials);
        // Through the frame's store, so its copy holds the new row whatever the connect answers.
        await settings.save((latest) => withActiveSystem(latest, row));
        const options = manualConnectOptions(credentials, runId);
        const result = await settings.changeOnEngine(() => client.connectSystem(options));
        if (!result.ok) failure = result.error || CONNECT_FAILED;
        else connected(runId, draft.sid.trim(), row.id);
      }
    } catch (err) {
      failure = messageOf(err, CONNECT_FAILED);
    }
    if (failure) progress.end({ runId, error: failure });
    busyRef.current = false;
    dispatch({ type: 'finish-ended', failure });
  };

  const connected = (runId: string, name: string, systemId?: string) => {
    progress.end({ runId });
    toast?.push({ variant: 'success', text: `Connected to ${name}.` });
    onConnected(systemId);
  };

  const { typedURL: _typed, ...shown } = state;
  return {
    ...shown,
    select: (key: string | null) => dispatch({ type: 'select', key }),
    pick,
    startManual: () => dispatch({ type: 'start-manual' }),
    edit: (field: keyof SettingsDraft, value: string) => dispatch({ type: 'edit', field, value }),
    setAuthMethod: (method: AuthMethod) => dispatch({ type: 'auth-method', method }),
    setUser: (value: string) => dispatch({ type: 'credential', field: 'user', value }),
    setPassword: (value: string) => dispatch({ type: 'credential', field: 'password', value }),
    setPin: (value: string) => dispatch({ type: 'credential', field: 'pin', value }),
    leaveSettings,
    finish,
    back: () => dispatch({ type: 'back' }),
  };
}

export type LoginWizard = ReturnType<typeof useLoginWizard>;
