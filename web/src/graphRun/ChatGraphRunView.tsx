import { lazy, Suspense } from 'react';
import { graphCanvasId, GraphRunStrip, type GraphRunViewProps } from './GraphRunStrip';
import './graphRun.css';

// The node canvas is the heaviest part of the interface: fetched on the first expansion only.
const GraphRunCanvas = lazy(() => import('./GraphRunCanvas'));

export function ChatGraphRunView(props: GraphRunViewProps) {
  const { state, expanded } = props;
  return (
    <div className="graph-run">
      <GraphRunStrip {...props} />
      {expanded && (
        <div className="graph-canvas" id={graphCanvasId(state.runId)}>
          <Suspense fallback={<p className="graph-canvas-loading">Loading graph…</p>}>
            <GraphRunCanvas state={state} />
          </Suspense>
        </div>
      )}
    </div>
  );
}
