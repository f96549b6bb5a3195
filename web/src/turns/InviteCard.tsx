import './turns.css';
import { useRef, useState, type KeyboardEvent } from 'react';
import type { InviteProposal } from '../api';
import { confidenceText, inviteGroupName, inviteHead } from './model/decisions';

export interface InviteCardProps {
  /** Best first; never empty. */
  proposals: readonly InviteProposal[];
  busy: boolean;
  onAccept: (proposal: InviteProposal) => void;
  onDismiss: () => void;
}

export function InviteCard({ proposals, busy, onAccept, onDismiss }: InviteCardProps) {
  const [highlight, setHighlight] = useState(0);
  const options = useRef<(HTMLButtonElement | null)[]>([]);

  const move = (step: number) => {
    const next = (highlight + step + proposals.length) % proposals.length;
    setHighlight(next);
    options.current[next]?.focus();
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (busy) return;
    if (event.key === 'ArrowDown') move(1);
    else if (event.key === 'ArrowUp') move(-1);
    else if (event.key === 'Enter') onAccept(proposals[highlight]);
    else if (event.key === 'Escape') onDismiss();
    else return;
    event.preventDefault();
  };

  return (
    <div className="decision-card invite-card">
      <p className="decision-card-head">{inviteHead(proposals)}</p>
      <div className="invite-options" role="radiogroup" aria-label={inviteGroupName(proposals)} onKeyDown={onKeyDown}>
        {/* eslint-disable-next-line orvia-engine/drawn-rows -- one turn's proposals: a few */}
        {proposals.map((proposal, index) => {
          const confidence = confidenceText(proposal.confidence);
          const on = index === highlight;
          return (
            <button
              key={`${proposal.kind}:${proposal.id}`}
              ref={(el) => {
                options.current[index] = el;
              }}
              type="button"
              role="radio"
              aria-checked={on}
              tabIndex={on ? 0 : -1}
              className="invite-option"
              disabled={busy}
              onClick={() => onAccept(proposal)}
            >
              <span className="invite-mark" aria-hidden="true">
                {on ? '●' : '○'}
              </span>
              <span className="invite-icon">{proposal.icon}</span>
              <span className="invite-title">{proposal.title}</span>
              <span className="invite-kind">{proposal.kind === 'agent' ? 'agent' : 'skill'}</span>
              {confidence && <span className="invite-confidence">{confidence}</span>}
              {proposal.reason && <span className="invite-reason">{proposal.reason}</span>}
            </button>
          );
        })}
      </div>
      <button type="button" className="btn btn-ghost" disabled={busy} onClick={onDismiss}>
        None of these
      </button>
    </div>
  );
}
