// The ABAP Cloud part of the connect form: the pasted service key and the browser login.
import type { SAPSystem } from '../../api';
import { useSecretInput } from '../../ui/views';
import { isMaskedKey } from '../model/secrets';
import type { ServiceKeyPreview } from '../model/serviceKey';

export interface CloudConnectionFieldsProps {
  draft: SAPSystem;
  onChange(patch: Partial<SAPSystem>): void;
  preview: ServiceKeyPreview;
  onBrowserLogin(): void;
  inFlight: boolean;
}

export function CloudConnectionFields({
  draft,
  onChange,
  preview,
  onBrowserLogin,
  inFlight,
}: CloudConnectionFieldsProps) {
  const key = draft.serviceKey ?? '';
  const masked = isMaskedKey(key);
  const input = useSecretInput(key, (serviceKey) => onChange({ serviceKey }));
  const usable = key.trim() !== '' && !masked && preview.ok;
  return (
    <>
      <label className="settings-field">
        <span className="settings-label">
          Service key JSON
          {masked ? <span className="settings-hint"> (saved — paste to replace)</span> : null}
        </span>
        <textarea
          className="field sap-service-key"
          rows={8}
          spellCheck={false}
          placeholder={
            'Paste the BTP service key (default_key.json) here.\nIt carries the uaa.url/clientid/clientsecret and the ABAP endpoint.'
          }
          {...input}
        />
      </label>
      {preview.ok ? (
        <p className="settings-hint">
          ✓ {preview.systemId ? `${preview.systemId} — ` : ''}
          {preview.endpoint}
        </p>
      ) : !masked && key.trim() !== '' ? (
        <p className="settings-hint sap-key-error">{preview.error}</p>
      ) : null}
      <div className="settings-row-actions">
        <button
          type="button"
          className="btn"
          disabled={!usable || inFlight}
          title={usable ? 'Open the browser and log in to SAP IAS' : 'Paste a valid service key first.'}
          onClick={onBrowserLogin}
        >
          {inFlight ? 'Waiting for browser login…' : 'Log in with browser'}
        </button>
        <span className="settings-hint">
          Use this when the direct service-key connect is refused with 401 (typical for trial keys): it opens the
          browser for an interactive SAP IAS login.
        </span>
      </div>
    </>
  );
}
