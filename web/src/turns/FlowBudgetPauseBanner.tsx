import './turns.css';
import type { FlowBudgetPauseEvent } from '../api';
import { flowBudgetLabel } from './model/decisions';

export interface FlowBudgetPauseBannerProps {
  pause: FlowBudgetPauseEvent | null;
  /** The host clears the pause first, then answers the engine. */
  onResolve: (resume: boolean) => void;
  /** Why the last answer did not reach the engine. */
  failure?: string;
}

/** A flow run paused at its budget, reachable from every view. */
export function FlowBudgetPauseBanner({ pause, onResolve, failure }: FlowBudgetPauseBannerProps) {
  if (!pause) return null;
  const label = flowBudgetLabel(pause);
  return (
    // eslint-disable-next-line orvia/overlay-panels -- a banner in the frame's flow that takes no focus, not an overlay
    <div className="flow-budget-banner" role="alertdialog" aria-label={`Flow run ${label} exhausted — continue?`}>
      <p>
        <strong>{pause.flowName || 'Flow run'}</strong>
        {` hit its ${label} and is paused mid-run (run ${pause.runId}). Continue for one more budget block?`}
      </p>
      {failure ? <p role="alert">{failure}</p> : null}
      <div className="decision-card-actions">
        <button type="button" className="btn btn-primary" onClick={() => onResolve(true)}>
          Continue
        </button>
        <button type="button" className="btn btn-ghost" onClick={() => onResolve(false)}>
          Stop here
        </button>
      </div>
    </div>
  );
}
