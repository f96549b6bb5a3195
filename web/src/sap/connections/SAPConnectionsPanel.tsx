// The settings section "SAP Connections": the systems table, the one-time landscape import, the
// connect form with its flows, and the ZADT_TOV installation of a row.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { FileSettings, SAPSystem } from '../../api';
import { useSettingsPanel } from '../../settings/views';
import { Group, PanelHeading } from '../../ui/views';
import { useZadtTovInstall } from '../addon/useZadtTovInstall';
import { useOptionalConnectionProgress } from '../progress/ConnectionProgressProvider';
import { ZadtTovPanel } from '../addon/ZadtTovPanel';
import type { ConnectOutcome } from '../model/connectChecks';
import { loadDraftFrom, normalizeActiveSystem, sapRows, type SAPAuthMethod } from '../model/systems';
import {
  BROWSER_LOGIN_PENDING,
  browserLogin,
  connectCloudDraft,
  connectFromRow,
  connectSAPGuiDraft,
  type ConnectDeps,
  type FlowOutcome,
} from './connectFlows';
import { ConnectForm } from './ConnectForm';
import { SystemsTable } from './SystemsTable';
import { useLandscapeImport } from './useLandscapeImport';
import { useSAPForm } from './useSAPForm';
import { useSmartCard } from './useSmartCard';

export function SAPConnectionsPanel() {
  const ctx = useSettingsPanel();
  const { settings, draft: draftDoc, client, toast } = ctx;
  const progress = useOptionalConnectionProgress();
  const rows = useMemo(() => sapRows(settings.sap), [settings.sap]);
  const activeId = settings.sap?.activeId ?? '';

  const workingCopy = useRef<FileSettings>(settings);
  workingCopy.current = settings;
  const ctxRef = useRef(ctx);
  ctxRef.current = ctx;

  const save = useCallback((edit: (working: FileSettings) => FileSettings) => ctxRef.current.saveDocument(edit), []);

  useLandscapeImport({
    client,
    workingCopy,
    save,
    setWorkingCopy: (update) => ctxRef.current.setWorkingCopy(update),
    onSaved: (doc) => ctxRef.current.onSaved(doc),
    toast,
  });

  const form = useSAPForm(rows, activeId);
  const smart = useSmartCard(client, form.draft, form.latest, form.update);
  const installer = useZadtTovInstall(client);
  const [pin, setPin] = useState('');
  const [result, setResult] = useState<ConnectOutcome | null>(null);
  const [connecting, setConnecting] = useState(false);
  const [browserInFlight, setBrowserInFlight] = useState(false);

  // The PIN belongs to the row it was typed for.
  const selectedId = form.selectedId;
  useEffect(() => setPin(''), [selectedId]);

  const sapDraft = (update: (systems: SAPSystem[], activeId: string) => FileSettings['sap']) =>
    draftDoc((doc) => ({ ...doc, sap: update(sapRows(doc.sap), doc.sap?.activeId ?? '') }));

  /** A form edit: into the latest draft, and over its stored row when there is one. */
  const change = (patch: Partial<SAPSystem>) => {
    const next = form.update(patch);
    setResult(null);
    if (rows.some((row) => row.id === next.id))
      sapDraft((systems, active) => ({
        systems: systems.map((row) => (row.id === next.id ? next : row)),
        activeId: active,
      }));
  };

  const select = (row: SAPSystem) => {
    form.show(loadDraftFrom(row));
    setPin('');
    setResult(null);
    smart.reset();
    sapDraft((systems) => ({ systems, activeId: row.id }));
  };

  const toggleActive = (row: SAPSystem) => {
    const active = row.active === false;
    sapDraft((systems, current) => ({
      systems: systems.map((r) => (r.id === row.id ? { ...r, active } : r)),
      activeId: current,
    }));
    if (form.latest.current.id === row.id) {
      form.update({ active });
      setResult(null);
    }
  };

  const remove = (row: SAPSystem) => {
    sapDraft((systems, current) => {
      const rest = systems.filter((r) => r.id !== row.id);
      return { systems: rest, activeId: normalizeActiveSystem(rest, current) };
    });
    if (form.latest.current.id === row.id) setResult(null);
  };

  const deps = (): ConnectDeps => ({
    client,
    progress,
    save,
    changeOnEngine: (operation) => ctxRef.current.changeOnEngine(operation),
    engineDocument: () => ctxRef.current.engineDocument(),
    onSaved: (doc) => ctxRef.current.onSaved(doc),
    onConnected: ctxRef.current.onConnected,
  });

  const settle = (outcome: FlowOutcome) => {
    if (outcome.load) form.show(outcome.load);
    setResult(outcome.result);
    if (outcome.pinSent) setPin('');
    if (outcome.tokenCheck) smart.setDiscovery(outcome.tokenCheck);
  };

  const connect = async () => {
    const draft = form.latest.current;
    setConnecting(true);
    setResult(null);
    try {
      settle(
        draft.kind === 'abap-cloud'
          ? await connectCloudDraft(deps(), draft)
          : await connectSAPGuiDraft(deps(), draft, pin),
      );
    } finally {
      setConnecting(false);
    }
  };

  const loginWithBrowser = async () => {
    const draft = form.latest.current;
    setConnecting(true);
    setBrowserInFlight(true);
    setResult({ ok: false, message: BROWSER_LOGIN_PENDING, systemId: draft.id });
    try {
      settle(await browserLogin(deps(), draft));
    } finally {
      setConnecting(false);
      setBrowserInFlight(false);
    }
  };

  const connectRow = async (row: SAPSystem) => {
    setResult(null);
    settle(await connectFromRow(deps(), row));
  };

  const onKind = (kind: 'sap-gui' | 'abap-cloud') => {
    if (kind === 'abap-cloud') change({ kind, authMethod: undefined, password: '', user: '', client: '' });
    else change({ kind, authMethod: undefined, serviceKey: '' });
  };

  const onAuthMethod = (method: SAPAuthMethod) => {
    const current = form.latest.current;
    change({
      authMethod: method === 'password' ? undefined : method,
      password: method === 'password' ? current.password : '',
      ...(method === 'clientcert' && { clientCertSource: current.clientCertSource || 'winstore' }),
    });
    if (method !== 'clientcert') setPin('');
  };

  const onCertSource = (source: 'winstore' | 'pkcs11') => {
    const token = source === 'pkcs11';
    const current = form.latest.current;
    smart.reset();
    change({
      clientCertSource: source,
      clientCertPKCS11Module: token ? current.clientCertPKCS11Module : '',
      clientCertPKCS11TokenLabel: token ? current.clientCertPKCS11TokenLabel : '',
    });
    if (!token) setPin('');
  };

  const stored = rows.some((row) => row.id === form.draft.id);
  return (
    <>
      <PanelHeading
        title="SAP Connections"
        line="Add SAP systems and pick an auth method. Connect saves the row active and relaunches the engine so SAP_* env takes effect."
      />
      <Group title="SAP systems">
        <p className="settings-note">
          The SAP systems the assistant can connect to via the Quarn engine (<code>tov</code>). Select a system, enter
          the ADT logon details, then connect; its credentials are injected as <code>SAP_*</code> env when the engine
          launches. Active workspace: <code>{ctx.workspace || '—'}</code>.
        </p>
        <SystemsTable
          rows={rows}
          activeId={activeId}
          selectedId={form.selectedId}
          onSelect={select}
          onToggleActive={toggleActive}
          onConnect={(row) => void connectRow(row)}
          onInstall={installer.start}
          onDelete={remove}
          onStartWizard={ctx.onStartSAPWizard}
        />
        <ZadtTovPanel installer={installer} />
      </Group>
      <ConnectForm
        client={client}
        draft={form.draft}
        stored={stored}
        result={result}
        connecting={connecting}
        browserInFlight={browserInFlight}
        pin={pin}
        onPin={setPin}
        smart={smart}
        onChange={change}
        onKind={onKind}
        onAuthMethod={onAuthMethod}
        onCertSource={onCertSource}
        onConnect={() => void connect()}
        onBrowserLogin={() => void loginWithBrowser()}
      />
    </>
  );
}
