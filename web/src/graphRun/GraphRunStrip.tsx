import type { GraphTurnState } from '../api';
import { capitalized, graphAnnouncement, PHASE_CHIPS, phaseChipState, workerBorder } from './model/graphLook';

export interface GraphRunViewProps {
  state: GraphTurnState;
  /** Owned by the turn's host, so ticks never collapse the canvas. */
  expanded: boolean;
  onExpandChange: (expanded: boolean) => void;
}

export const graphCanvasId = (runId: string) => `graph-canvas-${runId}`;

/** The run in one strip: phase chips and one chip per worker; colour and text only. */
export function GraphRunStrip({ state, expanded, onExpandChange }: GraphRunViewProps) {
  return (
    <section className="graph-strip" aria-label="Dynamic agent graph run">
      <p className="sr-only" role="status" aria-live="polite">
        {graphAnnouncement(state)}
      </p>
      <div className="graph-strip-head">
        <span className="graph-strip-title">Agent graph</span>
        <button
          type="button"
          className="btn btn-ghost"
          aria-expanded={expanded}
          aria-controls={graphCanvasId(state.runId)}
          onClick={() => onExpandChange(!expanded)}
        >
          {expanded ? 'Hide graph' : 'Show graph'}
        </button>
      </div>
      <ol className="graph-phases" aria-label="Phases">
        {PHASE_CHIPS.map((phase) => (
          <li key={phase} className="graph-phase" data-state={phaseChipState(phase, state.phase)}>
            {capitalized(phase)}
          </li>
        ))}
      </ol>
      <ul className="graph-workers" aria-label="Workers">
        {/* eslint-disable-next-line orvia-engine/drawn-rows -- a plan's workers: a few */}
        {state.plan.workers.map((worker) => {
          const status = state.nodeStatus[worker.id] ?? 'pending';
          return (
            <li
              key={worker.id}
              className="graph-worker"
              title={`${worker.role}: ${worker.objective}`}
              style={workerBorder(status, worker.role, 4)}
            >
              {`${worker.role} · ${capitalized(status)}`}
            </li>
          );
        })}
      </ul>
    </section>
  );
}
