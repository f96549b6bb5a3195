// The ZADT_TOV installation below the systems table: its confirmation and its result panel.
import { ConfirmDialog } from '../../overlays';
import { deployedLine, updatingNote } from '../model/zadtTov';
import type { ZadtTovInstaller } from './useZadtTovInstall';

function PhaseBody({ installer }: { installer: ZadtTovInstaller }) {
  const state = installer.state;
  if (!state) return null;
  switch (state.phase) {
    case 'checking':
      return <p>Probing {state.label} for ZADT_TOV…</p>;
    case 'confirm':
      return null;
    case 'installing':
      return <p>Deploying ZADT_TOV objects to {state.label}… this can take a minute (one audited write per object).</p>;
    case 'error':
      return (
        <p className="sap-alert" role="alert">
          {state.error || 'Install failed'}
        </p>
      );
    case 'done': {
      const result = state.result;
      if (!result) return null;
      return (
        <>
          <p role="status">{deployedLine(result)}</p>
          {(result.failed ?? []).length > 0 ? (
            <ul className="sap-zadt-failures">
              {/* eslint-disable-next-line orvia-engine/drawn-rows -- an install's failed steps: a handful */}
              {(result.failed ?? []).map((f) => (
                <li key={f.object}>
                  <code>{f.object}</code>: {f.error}
                </li>
              ))}
            </ul>
          ) : null}
          {result.postDeploySteps ? (
            <details className="settings-advanced">
              <summary>Manual steps required (one-time): SAPC + SICF</summary>
              <pre className="sap-zadt-steps">{result.postDeploySteps}</pre>
            </details>
          ) : null}
        </>
      );
    }
  }
}

export function ZadtTovPanel({ installer }: { installer: ZadtTovInstaller }) {
  const state = installer.state;
  if (!state) return null;
  return (
    <section className="sap-zadt-panel" aria-label={`ZADT_TOV — ${state.label}`}>
      <header className="sap-zadt-head">
        <h3>ZADT_TOV — {state.label}</h3>
        <button type="button" className="btn btn-ghost" onClick={installer.close}>
          Close
        </button>
      </header>
      <PhaseBody installer={installer} />
      <ConfirmDialog
        open={state.phase === 'confirm'}
        title="Install ZADT_TOV add-on"
        confirmLabel="Install"
        message={
          <>
            <p>
              This deploys the orvia ABAP add-on (9 objects: interface, services, APC handler) into local package{' '}
              <code>$ZADT_TOV</code> on <strong>{state.label}</strong>
              {updatingNote(state.status)}.
            </p>
            <p>
              Two manual one-time steps (SAPC + SICF) are required afterwards — they are listed in the result panel.
            </p>
          </>
        }
        onConfirm={installer.confirm}
        onClose={installer.dismiss}
      />
    </section>
  );
}
