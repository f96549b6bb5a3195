// The smart-card pieces of the certificate form: the detected summary or the hint, the PIN, and
// (inside the advanced disclosure) the module, the label and the token discovery.
import type { SAPSystem } from '../../api';
import { Banner, TextField } from '../../ui/views';
import { tokenButtonText } from '../model/smartCard';
import type { SmartCard } from './useSmartCard';

export function smartCardSummaryShown(draft: SAPSystem, smart: SmartCard): boolean {
  return (draft.clientCertPKCS11Module ?? '').trim() !== '' && smart.detectedSource !== '' && !smart.override;
}

export function SmartCardStatus({
  draft,
  smart,
  pin,
  onPin,
}: {
  draft: SAPSystem;
  smart: SmartCard;
  pin: string;
  onPin(pin: string): void;
}) {
  const summary = smartCardSummaryShown(draft, smart);
  const moduleBlank = (draft.clientCertPKCS11Module ?? '').trim() === '';
  const label = draft.clientCertPKCS11TokenLabel ?? '';
  const hint = !summary && moduleBlank && !smart.detecting && smart.detectedSource === '' && smart.detectionRan;
  return (
    <>
      {summary ? (
        <div className="settings-field">
          <span className="settings-label">Smart card</span>
          <div className="settings-banner settings-banner-ok sap-smart-card-summary">
            <span role="status">
              🔑 Smart card detected: {smart.detectedSource} @ {draft.clientCertPKCS11Module}
              {label ? ` · token: ${label}` : ''}
            </span>
            <button type="button" className="btn btn-ghost" onClick={smart.changeDetected}>
              Change
            </button>
          </div>
        </div>
      ) : null}
      {hint ? (
        <p className="sap-notice">
          No PKCS#11 module detected — open Advanced connection settings to enter the path manually.
        </p>
      ) : null}
      <label className="settings-field">
        <span className="settings-label">Smart-card PIN</span>
        <input
          className="field"
          type="password"
          autoComplete="off"
          spellCheck={false}
          placeholder="PIN — used once, never stored"
          value={pin}
          onChange={(e) => onPin(e.target.value)}
        />
      </label>
    </>
  );
}

export function SmartCardAdvanced({
  draft,
  smart,
  onChange,
}: {
  draft: SAPSystem;
  smart: SmartCard;
  onChange(patch: Partial<SAPSystem>): void;
}) {
  const summary = smartCardSummaryShown(draft, smart);
  const moduleBlank = (draft.clientCertPKCS11Module ?? '').trim() === '';
  const discovery = smart.discovery;
  return (
    <>
      {summary ? null : (
        <>
          <TextField
            label="PKCS#11 module"
            value={draft.clientCertPKCS11Module ?? ''}
            placeholder="/Library/OpenSC/lib/opensc-pkcs11.so"
            onChange={(value) => {
              smart.moduleTyped();
              onChange({ clientCertPKCS11Module: value });
            }}
          />
          <TextField
            label="Token label"
            value={draft.clientCertPKCS11TokenLabel ?? ''}
            placeholder="Click Discover token labels"
            onChange={(value) => onChange({ clientCertPKCS11TokenLabel: value })}
          />
        </>
      )}
      <div className="settings-field">
        <span className="settings-label">Token labels</span>
        <div className="settings-row-actions">
          <button
            type="button"
            className="btn"
            disabled={smart.discovering || moduleBlank}
            onClick={() => smart.discover()}
          >
            {smart.discovering ? 'Discovering...' : 'Discover token labels'}
          </button>
        </div>
        {discovery ? <Banner ok={discovery.ok} text={discovery.message} /> : null}
        {discovery && discovery.tokens.length > 0 ? (
          <div className="settings-row-actions">
            {/* eslint-disable-next-line orvia-engine/drawn-rows -- the smart-card tokens plugged in */}
            {discovery.tokens.map((token) => (
              <button
                key={`${token.slot}-${token.label}`}
                type="button"
                className="btn"
                onClick={() => onChange({ clientCertPKCS11TokenLabel: token.label })}
              >
                {tokenButtonText(token)}
              </button>
            ))}
          </div>
        ) : null}
      </div>
    </>
  );
}
