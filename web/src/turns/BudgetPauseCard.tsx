import './turns.css';
import type { ChatTurnBudgetPause } from '../api';
import { Icon } from '../ui';
import { budgetDetail, budgetOutcome, budgetSubject } from './model/decisions';

export interface BudgetPauseCardProps {
  pause: ChatTurnBudgetPause;
  onContinue: () => void;
  onStop: () => void;
}

// Never disabled while busy: the turn's own stream is what waits for the answer.
export function BudgetPauseCard({ pause, onContinue, onStop }: BudgetPauseCardProps) {
  const subject = budgetSubject(pause);
  const outcome = budgetOutcome(pause);
  if (outcome !== null) {
    return (
      <p className="budget-card-outcome" data-status={pause.status}>
        <Icon name={pause.status === 'continued' ? 'check' : 'stopped'} size={14} /> {outcome}
      </p>
    );
  }
  return (
    <div className="decision-card budget-card" role="group" aria-label={`${subject} — continue?`}>
      <p className="decision-card-head">
        <Icon name="paused" size={16} /> {subject}
      </p>
      <p className="budget-card-detail">{budgetDetail(pause)}</p>
      <div className="decision-card-actions">
        <button type="button" className="btn btn-primary" onClick={onContinue}>
          <Icon name="check" size={14} /> Continue
        </button>
        <button type="button" className="btn btn-ghost" onClick={onStop}>
          <Icon name="close" size={14} /> Stop here
        </button>
      </div>
    </div>
  );
}
