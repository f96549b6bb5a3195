// The foot of the settings page, outside the scrolling panels: status, Discard and Save.
import { useRef } from 'react';
import { useNotificationClearance } from '../ui';

export interface SaveBarProps {
  dirty: boolean;
  saving: boolean;
  /** A change is shown that the engine has not stored yet (this view's Save, a left view's, a frame write). */
  unstored: boolean;
  savedMessage: string;
  onSave: () => void;
  onDiscard: () => void;
}

export function SaveBar({ dirty, saving, unstored, savedMessage, onSave, onDiscard }: SaveBarProps) {
  const failed = savedMessage.startsWith('save failed');
  const status = savedMessage || (dirty || unstored ? 'Unsaved changes' : 'No pending changes');
  const barRef = useRef<HTMLDivElement>(null);
  // The update banner and toasts sit above the bar, never over Save and Discard.
  useNotificationClearance(barRef, 'bottom');
  return (
    <div className="settings-save-bar" ref={barRef}>
      <span
        className={failed ? 'settings-save-status settings-save-failed' : 'settings-save-status'}
        role={failed ? 'alert' : 'status'}
      >
        {status}
      </span>
      <div className="settings-save-actions">
        {dirty && !saving ? (
          <button type="button" className="btn" onClick={onDiscard}>
            Discard
          </button>
        ) : null}
        <button type="button" className="btn btn-primary" disabled={!dirty || saving} onClick={onSave}>
          {saving ? 'Saving…' : 'Save changes'}
        </button>
      </div>
    </div>
  );
}
