// One turn of the transcript. Stands in until the turn area's view lands: the text through
// `Markdown`, the working line, the stopped and error lines and regenerate.
import { memo } from 'react';
import type { ChatTurn } from '../api';
import { Markdown } from '../markdown';
import { Icon } from '../ui';

export interface TurnItemProps {
  turn: ChatTurn;
  isLast: boolean;
  busy: boolean;
  onRegenerate(): void;
  systemLabelForId(id?: string): string;
}

export const TurnItem = memo(function TurnItem({ turn, isLast, busy, onRegenerate }: TurnItemProps) {
  if (turn.role === 'user') {
    return (
      <li className="turn turn-user">
        <div className="turn-bubble">{turn.content}</div>
      </li>
    );
  }
  const canRegenerate = isLast && !turn.pending && !busy && turn.plan?.status !== 'pending';
  return (
    <li className="turn turn-assistant">
      {turn.content ? (
        <div className="turn-bubble">
          <Markdown text={turn.content} />
        </div>
      ) : null}
      {turn.pending ? (
        <p className="turn-working" role="status">
          <Icon name="checking" size={14} className="spin" />
          {turn.content ? 'Composing…' : 'Thinking…'}
        </p>
      ) : null}
      {turn.stopped ? (
        <p className="turn-stopped">
          <Icon name="stopped" size={12} /> stopped
        </p>
      ) : null}
      {turn.error ? (
        <p className="turn-error" role="alert">
          <Icon name="error" size={14} /> {turn.error}
        </p>
      ) : null}
      {canRegenerate ? (
        <button type="button" className="icon-button" aria-label="regenerate reply" onClick={onRegenerate}>
          <Icon name="regenerate" size={14} />
        </button>
      ) : null}
    </li>
  );
});
