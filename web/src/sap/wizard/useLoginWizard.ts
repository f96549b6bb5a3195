// The state of one opening of the SAP login wizard and what its buttons do. The hook lives
// only while the dialog is open, so every opening starts blank and closing drops the secrets.
import { useEffect, useRef, useState } from 'react';
import { type Client, type ResolveSystemURLResult, type SystemSummary, messageOf } from '../../api';
import type { SettingsWrites } from '../../settings';
import { createOrderGate, useOptionalToast } from '../../ui';
import { systemKey } from '../model/adtUrl';
import {
  BLANK_DRAFT,
  authFromHint,
  clearsResolution,
  draftFromPick,
  editDraft,
  effectiveURL,
  entryName,
  seededResolution,
  type AuthMethod,
  type SettingsDraft,
  type Step,
  type WizardMode,
} from '../model/draft';
import {
  adoptedURL,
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

  const [step, setStep] = useState<Step>('select');
  const [mode, setMode] = useState<WizardMode>('discovered');
  const [systems, setSystems] = useState<SystemSummary[]>([]);
  const [notice, setNotice] = useState<string | null>(null);
  const [loading, setLoading] = useState(true);
  const [selectedKey, setSelectedKey] = useState<string | null>(null);
  const [picked, setPicked] = useState<SystemSummary | null>(null);
  const [draft, setDraft] = useState<SettingsDraft>(BLANK_DRAFT);
  const [authMethod, setAuthMethod] = useState<AuthMethod>('password');
  const [user, setUser] = useState('');
  const [password, setPassword] = useState('');
  const [pin, setPin] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [resolution, setResolution] = useState<ResolveSystemURLResult | null>(null);
  const [resolving, setResolving] = useState(false);
  const [typedURL, setTypedURL] = useState(false);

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
    client.getSystems().then(
      (answer) => {
        if (!current) return;
        setSystems(answer.systems ?? []);
        setNotice(answer.notice ?? null);
        setLoading(false);
      },
      () => {
        if (!current) return;
        setNotice(LANDSCAPE_READ_FAILED);
        setLoading(false);
      },
    );
    return () => {
      current = false;
    };
  }, [client]);

  /**
   * Runs a resolution under the overlay; it never blocks the wizard and shows no failure. Only
   * the newest resolution applies: an earlier pick's answer arriving late is dropped.
   */
  const resolve = async (plan: PlannedResolve, onAnswer: (answer: ResolveSystemURLResult) => void) => {
    const runId = newConnectRunID();
    const ticket = resolutions.begin();
    const newest = () => alive.current && resolutions.isLatest(ticket);
    setResolving(true);
    progress.begin(runId, plan.title);
    try {
      const answer = await client.resolveSystemURL({ ...plan.request, runId });
      if (newest() && answer.ok) {
        setResolution(answer);
        onAnswer(answer);
      }
    } catch {
      // The resolution is best effort: the user goes on with the address as entered.
    } finally {
      if (newest()) setResolving(false);
      progress.end({ runId });
    }
  };

  const pick = (entry: SystemSummary) => {
    const next = draftFromPick(entry);
    setMode('discovered');
    setSelectedKey(systemKey(entry));
    setPicked(entry);
    setDraft(next);
    setResolution(seededResolution(entry));
    setTypedURL(false);
    setAuthMethod(authFromHint(entry));
    setStep('settings');
    const plan = pickResolve(entry, next);
    if (!plan) return;
    const cameWith = entry.url ?? '';
    void resolve(plan, (answer) => {
      // An edit made meanwhile wins over the engine's address.
      if (answer.validated && answer.resolvedUrl) {
        setDraft((d) => (d.url === cameWith ? { ...d, url: answer.resolvedUrl } : d));
      }
    });
  };

  const startManual = () => {
    setMode('manual');
    setSelectedKey(null);
    setPicked(null);
    setDraft(BLANK_DRAFT);
    setResolution(null);
    setTypedURL(false);
    setAuthMethod('password');
    setStep('settings');
  };

  const edit = (field: keyof SettingsDraft, value: string) => {
    setDraft((d) => editDraft(d, field, value));
    if (clearsResolution(field)) setResolution(null);
    if (field === 'url') setTypedURL(true);
  };

  const leaveSettings = async () => {
    const plan = leaveSettingsResolve({ mode, draft, picked, resolution, typedURL });
    if (plan) {
      await resolve(plan, (answer) => {
        setDraft((d) => {
          const url = adoptedURL(answer, d.url);
          return url ? { ...d, url } : d;
        });
      });
    }
    if (alive.current) setStep('logon');
  };

  const finish = async () => {
    if (busyRef.current) return;
    busyRef.current = true;
    setError(null);
    setBusy(true);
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
    if (!alive.current) return;
    setBusy(false);
    // After a refusal the user goes Back to fix the address and finishes again without retyping.
    if (failure) setError(failure);
    else {
      setPassword('');
      setPin('');
    }
  };

  const connected = (runId: string, name: string, systemId?: string) => {
    progress.end({ runId });
    toast?.push({ variant: 'success', text: `Connected to ${name}.` });
    if (alive.current) onConnected(systemId);
  };

  const back = () => setStep((s) => (s === 'logon' ? 'settings' : 'select'));

  return {
    step,
    mode,
    systems,
    notice,
    loading,
    selectedKey,
    picked,
    draft,
    authMethod,
    user,
    password,
    pin,
    busy,
    error,
    resolution,
    resolving,
    select: setSelectedKey,
    pick,
    startManual,
    edit,
    setAuthMethod,
    setUser,
    setPassword,
    setPin,
    leaveSettings,
    finish,
    back,
  };
}

export type LoginWizard = ReturnType<typeof useLoginWizard>;
