import './turns.css';
import { useState } from 'react';
import { Icon } from '../ui';
import { MessageText } from './MessageText';

export interface PlanApprovalCardProps {
  text: string;
  busy: boolean;
  /** Takes the plan as proposed or as edited. */
  onApprove: (text: string) => void;
  onCancel: () => void;
}

const MIN_ROWS = 4;
const MAX_ROWS = 12;

const rowsFor = (draft: string) => Math.min(MAX_ROWS, Math.max(MIN_ROWS, draft.split('\n').length + 1));

export function PlanApprovalCard({ text, busy, onApprove, onCancel }: PlanApprovalCardProps) {
  const [editing, setEditing] = useState(false);
  const [draft, setDraft] = useState(text);
  return (
    <section className="decision-card plan-card" aria-label="Proposed plan — awaiting approval">
      <p className="decision-card-head">
        <Icon name="plan" size={16} /> Proposed plan — review before action
      </p>
      {editing ? (
        <textarea
          className="field plan-card-field"
          aria-label="Plan"
          rows={rowsFor(draft)}
          value={draft}
          onChange={(event) => setDraft(event.target.value)}
        />
      ) : (
        <MessageText text={text} />
      )}
      <div className="decision-card-actions">
        <button type="button" className="btn btn-primary" disabled={busy} onClick={() => onApprove(draft)}>
          Approve &amp; run
        </button>
        {!editing && (
          <button
            type="button"
            className="btn"
            disabled={busy}
            onClick={() => {
              setDraft(text);
              setEditing(true);
            }}
          >
            Edit
          </button>
        )}
        <button
          type="button"
          className="btn btn-ghost"
          disabled={busy}
          onClick={() => {
            setEditing(false);
            setDraft(text);
            onCancel();
          }}
        >
          Cancel
        </button>
      </div>
    </section>
  );
}
