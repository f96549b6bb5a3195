// One opening of the SAP login wizard: its steps' model (model/wizard.ts) and the requests its
// buttons make. The hook lives only while the dialog is open, so every opening starts blank and
// closing drops the secrets.
import { useEffect, useReducer, useRef, useState } from 'react';
import { type Client, type ResolveSystemURLResult, type SystemSummary, messageOf } from '../../api';
import type { SettingsWrites } from '../../settings';
import { createOrderGate, useOptionalToast } from '../../ui';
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

export function useLoginWizard(
  client: WizardClient,
  settings: SettingsWrites,
  onConnected: (systemId?: string) => void,
) {
  const progress = useOptionalConnectionProgress();
  const toast = useOptionalToast();
  const [state, dispatch] = useReducer(wizardReducer, INITIAL_WIZARD);
  const { mode, draft, picked, resolution, typedURL, authMethod, user, password, pin } = state;

  // False once this opening is over: its late answers change nothing.
  const alive = useRef(true);
  const busyRef = useRef(false);
  const [resolutions] = useState(createOrderGate);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  useEffect(() => {
    let current = true;
    client
      .getSystems()
      .then(
        (answer) =>
          current && dispatch({ type: 'landscape', systems: answer.systems ?? [], notice: answer.notice ?? null }),
      )
      .catch(() => current && dispatch({ type: 'landscape', systems: [], notice: LANDSCAPE_READ_FAILED }));
    return () => {
      current = false;
    };
  }, [client]);

  /**
   * Runs a resolution under the overlay; it never blocks the wizard and shows no failure. Only
   * the newest resolution applies: an earlier pick's answer arriving late is dropped.
   */
  const resolve = async (
    plan: PlannedResolve,
    resolved: (answer: ResolveSystemURLResult) => Extract<WizardAction, { type: 'resolved' }>,
  ) => {
    const runId = newConnectRunID();
    const ticket = resolutions.begin();
    const newest = () => alive.current && resolutions.isLatest(ticket);
    dispatch({ type: 'resolving', on: true });
    progress.begin(runId, plan.title);
    try {
      const answer = await client.resolveSystemURL({ ...plan.request, runId });
      if (newest() && answer.ok) dispatch(resolved(answer));
    } catch {
      // The resolution is best effort: the user goes on with the address as entered.
    } finally {
      if (newest()) dispatch({ type: 'resolving', on: false });
      progress.end({ runId });
    }
  };

  const pick = (entry: SystemSummary) => {
    dispatch({ type: 'pick', entry });
    const plan = pickResolve(entry, draftFromPick(entry));
    if (!plan) return;
    // An edit made meanwhile wins over the engine's address.
    const cameWith = entry.url ?? '';
    void resolve(plan, (answer) => ({ type: 'resolved', answer, after: 'pick', cameWith }));
  };

  const leaveSettings = async () => {
    const plan = leaveSettingsResolve({ mode, draft, picked, resolution, typedURL });
    if (plan) await resolve(plan, (answer) => ({ type: 'resolved', answer, after: 'leave' }));
    if (alive.current) dispatch({ type: 'show-logon' });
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
    if (alive.current) dispatch({ type: 'finish-ended', failure });
  };

  const connected = (runId: string, name: string, systemId?: string) => {
    progress.end({ runId });
    toast?.push({ variant: 'success', text: `Connected to ${name}.` });
    if (alive.current) onConnected(systemId);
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
