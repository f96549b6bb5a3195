// Settings › Updates: the automatic-check preference, the release token and the hand check.
import { useId, useState } from 'react';
import { afterSent, Icon } from '../ui';
import type { UseUpdaterResult } from './model/types';
import { updaterLog } from './updaterLog';
import { messageOf } from '../api';
import './updater.css';

interface Flash {
  text: string;
  error: boolean;
  // A flash belongs to the token presence it was shown with; a change of presence hides it.
  tokenSet: boolean;
}

const BUSY = new Set(['checking', 'downloading', 'installing']);

function statusLine(updater: UseUpdaterResult): string {
  if (!updater.configured) return 'Updates are not configured in this build.';
  switch (updater.status) {
    case 'available':
    case 'ready-to-restart':
      return `Update ${updater.version} available`;
    case 'downloading':
    case 'installing':
      return 'Installing update…';
    case 'error':
      return updater.error || 'Update check failed';
    case 'checking':
      return 'Checking…';
    case 'up-to-date':
      return 'orvia is up to date.';
    default:
      return updater.enabled ? 'Automatic checks are on.' : 'Automatic checks are off.';
  }
}

export function UpdatesCard({ updater }: { updater: UseUpdaterResult }) {
  const [field, setField] = useState('');
  const [flash, setFlash] = useState<Flash | null>(null);
  const fieldId = useId();
  const { tokenSet } = updater;
  const shownFlash = flash && flash.tokenSet === tokenSet ? flash : null;

  const save = async () => {
    if (field.trim() === '') return;
    const replacing = tokenSet;
    try {
      await updater.setToken(field);
      // What was typed while it was being saved stays.
      setField((current) => afterSent(current, field));
      setFlash({ text: replacing ? 'Token replaced.' : 'Token saved.', error: false, tokenSet: true });
    } catch (failure) {
      updaterLog.error('token save surfaced to UI', { op: 'save_ui', err: messageOf(failure, '') });
      setFlash({ text: "Couldn't save the token — see orvia.log.", error: true, tokenSet });
    }
  };

  return (
    <fieldset className="settings-group updates-card">
      <legend>Updates</legend>
      <label className="updates-check">
        <input type="checkbox" checked={updater.enabled} onChange={(e) => updater.setEnabled(e.target.checked)} />
        <span>Check for updates automatically on startup</span>
      </label>
      <p className="updates-hint">
        When on, the app checks the GitHub release in the background on open and notifies you of a new version. Turning
        it off stops the background check and auto-notify; the manual check below still works.
      </p>
      {updater.enabled && (
        <div className="updates-token">
          <label htmlFor={fieldId}>GitHub release token (private repo only)</label>
          <div className="updates-token-row">
            <input
              id={fieldId}
              type="password"
              autoComplete="off"
              value={field}
              onChange={(e) => setField(e.target.value)}
              placeholder={
                tokenSet
                  ? '•••••••• token saved — paste a new one to replace'
                  : 'ghp_xxxxxxxxxxxxxxxxxxxx (leave blank for a public repo)'
              }
            />
            <button type="button" className="btn" disabled={field.trim() === ''} onClick={() => void save()}>
              {tokenSet ? 'Replace' : 'Save'}
            </button>
            {tokenSet && (
              <>
                <button type="button" className="btn btn-ghost" onClick={() => void updater.clearToken()}>
                  Clear
                </button>
                <span className="updates-saved">
                  <Icon name="check" size={14} /> saved
                </span>
              </>
            )}
          </div>
          {shownFlash && (
            <p
              className={shownFlash.error ? 'updates-flash updates-flash-error' : 'updates-flash'}
              role={shownFlash.error ? 'alert' : undefined}
            >
              {shownFlash.text}
            </p>
          )}
          <p className="updates-hint">Stored in the OS keychain — never written to settings or bundled with the app.</p>
        </div>
      )}
      <p className="updates-status">{statusLine(updater)}</p>
      <div className="updates-actions">
        <button
          type="button"
          className="btn"
          disabled={!updater.configured || BUSY.has(updater.status)}
          onClick={updater.checkNow}
        >
          {updater.status === 'checking' ? 'Checking…' : 'Check for updates'}
        </button>
        {updater.status === 'available' && (
          <button type="button" className="btn btn-primary" onClick={updater.update}>
            Update to {updater.version}
          </button>
        )}
        {updater.status === 'ready-to-restart' && (
          <button type="button" className="btn btn-primary" onClick={updater.restart}>
            Restart to finish
          </button>
        )}
      </div>
    </fieldset>
  );
}
