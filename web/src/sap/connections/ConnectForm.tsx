// The connect form of the selected row (or of a new system): every field, the failure banner and
// the Connect button.
import type { ReactNode } from 'react';
import type { Client, SAPSystem } from '../../api';
import { Icon } from '../../ui';
import { SecretField, SelectField, Switch, TextField } from '../../ui/views';
import { LoginLogDownloadButton } from '../loginLog/LoginLogDownloadButton';
import { connectInputMissing, selfHealLine, type ConnectOutcome } from '../model/connectChecks';
import { parseServiceKeyPreview } from '../model/serviceKey';
import { authMethodOf, isCloud, type SAPAuthMethod } from '../model/systems';
import { CloudConnectionFields } from './CloudConnectionFields';
import { SmartCardAdvanced, SmartCardStatus } from './SmartCardFields';
import type { SmartCard } from './useSmartCard';

export interface ConnectFormProps {
  client: Pick<Client, 'getLoginLog'>;
  draft: SAPSystem;
  /** A stored row is in the form (else the manual draft). */
  stored: boolean;
  result: ConnectOutcome | null;
  connecting: boolean;
  browserInFlight: boolean;
  pin: string;
  onPin(pin: string): void;
  smart: SmartCard;
  onChange(patch: Partial<SAPSystem>): void;
  onKind(kind: 'sap-gui' | 'abap-cloud'): void;
  onAuthMethod(method: SAPAuthMethod): void;
  onCertSource(source: 'winstore' | 'pkcs11'): void;
  onConnect(): void;
  onBrowserLogin(): void;
}

const KINDS = [
  { value: 'sap-gui', label: 'SAP GUI (on-prem)' },
  { value: 'abap-cloud', label: 'ABAP Cloud (BTP)' },
] as const;

const METHODS = [
  { value: 'password', label: 'Password' },
  { value: 'spnego', label: 'Windows SSO' },
  { value: 'clientcert', label: 'Client certificate / Smart card' },
] as const;

const SOURCES = [
  { value: 'winstore', label: 'Windows Store' },
  { value: 'pkcs11', label: 'PKCS#11 token' },
] as const;

function Hinted({ hint, children }: { hint: string; children: ReactNode }) {
  return (
    <div className="sap-hinted">
      {children}
      <p className="settings-hint">{hint}</p>
    </div>
  );
}

function CertificateFields({ draft, smart, pin, onPin, onChange, onCertSource }: ConnectFormProps) {
  const source = draft.clientCertSource === 'pkcs11' ? 'pkcs11' : 'winstore';
  const token = source === 'pkcs11';
  return (
    <>
      <SelectField label="Certificate source" value={source} options={SOURCES} onChange={onCertSource} />
      {token ? <SmartCardStatus draft={draft} smart={smart} pin={pin} onPin={onPin} /> : null}
      <details
        className="settings-advanced"
        open={smart.advancedOpen}
        onToggle={(e) => smart.setAdvancedOpen((e.currentTarget as HTMLDetailsElement).open)}
      >
        <summary>Advanced connection settings</summary>
        {token ? <SmartCardAdvanced draft={draft} smart={smart} onChange={onChange} /> : null}
        {token ? null : (
          <TextField
            label="Certificate Thumbprint (optional)"
            value={draft.clientCertThumbprint ?? ''}
            placeholder="leave blank for Windows auto-select"
            onChange={(value) => onChange({ clientCertThumbprint: value })}
          />
        )}
        <TextField
          label={token ? 'Certificate object label (optional)' : 'Certificate Subject (CN, optional)'}
          value={draft.clientCertSubject ?? ''}
          placeholder={token ? 'Only if your token holds multiple certificates' : 'optional CN substring'}
          onChange={(value) => onChange({ clientCertSubject: value })}
        />
        <p className="settings-hint">
          {token
            ? 'The token label selects the smart-card token. The certificate object label selects the certificate/key pair only when your token has more than one.'
            : 'Leave both blank to use the inserted smart-card certificate automatically. The PIN is entered in the Windows dialog on connect and is never stored.'}
        </p>
      </details>
    </>
  );
}

function SAPGuiFields(props: ConnectFormProps) {
  const { draft, onChange, onAuthMethod } = props;
  const method = authMethodOf(draft);
  return (
    <>
      <Hinted hint="The ABAP server's HTTPS address including port.">
        <TextField
          label="System URL"
          value={draft.url ?? ''}
          placeholder="https://sap-host.example.com:44300"
          onChange={(url) => onChange({ url })}
        />
      </Hinted>
      <Hinted hint="Leave empty for a direct connection. Harvested from SAP GUI; edit if your system is reached through an SAProuter.">
        <TextField
          label="SAProuter string"
          value={draft.router ?? ''}
          placeholder="/H/saprouter.example.com/S/3299"
          onChange={(router) => onChange({ router })}
        />
      </Hinted>
      <Hinted hint="The 3-digit SAP client (mandant), e.g. 100.">
        <TextField
          label="SAP Client"
          value={draft.client ?? ''}
          placeholder="100"
          onChange={(client) => onChange({ client })}
        />
      </Hinted>
      <Hinted hint="Your SAP user. Use a demo user against $ZDEMO/$TMP objects.">
        <TextField
          label="Username"
          value={draft.user ?? ''}
          placeholder="TESTUSER"
          onChange={(user) => onChange({ user })}
        />
      </Hinted>
      <SelectField label="Authentication" value={method} options={METHODS} onChange={onAuthMethod} />
      {method === 'password' ? (
        <SecretField
          label="Password"
          value={draft.password ?? ''}
          placeholder="••••"
          onChange={(password) => onChange({ password })}
        />
      ) : null}
      {method === 'clientcert' ? <CertificateFields {...props} /> : null}
      <TextField
        label="Language"
        value={draft.language ?? ''}
        placeholder="EN"
        onChange={(language) => onChange({ language })}
      />
    </>
  );
}

function FailureBanner({ client, result }: { client: Pick<Client, 'getLoginLog'>; result: ConnectOutcome }) {
  const heal = selfHealLine(result);
  return (
    <div className="sap-alert sap-connect-failure" role="alert">
      <p>{result.message}</p>
      {heal ? <p>{heal}</p> : null}
      <LoginLogDownloadButton client={client} systemId={result.systemId} />
    </div>
  );
}

export function ConnectForm(props: ConnectFormProps) {
  const { client, draft, stored, result, connecting, onChange, onKind, onConnect } = props;
  const cloud = isCloud(draft);
  const connected = result?.ok === true && result.systemId === draft.id;
  const failure = result && !result.ok ? result : null;
  return (
    <div className="sap-connect-form" aria-label="Connect form" role="group">
      <header className="sap-connect-head">
        <div>
          <h3>{(stored && draft.name) || 'Connection'}</h3>
          <p className="settings-hint">
            {draft.url || draft.endpoint || (stored ? 'Selected system' : 'Manual SAP system')}
          </p>
        </div>
        <span className={connected ? 'sap-chip sap-chip-on' : 'sap-chip'}>
          <Icon name={connected ? 'system-on' : 'system-off'} size={14} />
          {connected ? 'Connected' : 'Ready to connect'}
        </span>
      </header>
      <SelectField label="Connection type" value={cloud ? 'abap-cloud' : 'sap-gui'} options={KINDS} onChange={onKind} />
      {cloud ? (
        <CloudConnectionFields
          draft={draft}
          onChange={onChange}
          preview={parseServiceKeyPreview(draft.serviceKey)}
          onBrowserLogin={props.onBrowserLogin}
          inFlight={props.browserInFlight}
        />
      ) : (
        <SAPGuiFields {...props} />
      )}
      <Switch label="Mark as active" checked={draft.active !== false} onChange={(active) => onChange({ active })} />
      {failure ? <FailureBanner client={client} result={failure} /> : null}
      <div className="settings-row-actions">
        <button
          type="button"
          className="btn btn-primary"
          disabled={connecting || connected || connectInputMissing(draft)}
          onClick={onConnect}
        >
          {connecting ? 'Connecting…' : connected ? 'Connected' : 'Connect'}
        </button>
      </div>
      <p className="settings-note">
        Credentials are stored locally (<code>.local/orvia/settings.json</code>, gitignored) and passed only to the
        local Quarn process. Connect saves the active system and restarts the engine so future tool calls use it.
      </p>
    </div>
  );
}
