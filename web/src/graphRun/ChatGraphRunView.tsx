import { LazyPart, lazyArea, lazyComponent } from '../ui';
import { graphCanvasId, GraphRunStrip, type GraphRunViewProps } from './GraphRunStrip';
import './graphRun.css';

// The node canvas is the heaviest part of the interface: fetched on the first expansion only.
const GraphRunCanvas = lazyComponent(
  lazyArea(() => import('./GraphRunCanvas')),
  (canvas) => canvas.default,
);

export function ChatGraphRunView(props: GraphRunViewProps) {
  const { state, expanded } = props;
  return (
    <div className="graph-run">
      <GraphRunStrip {...props} />
      {expanded && (
        <div className="graph-canvas" id={graphCanvasId(state.runId)}>
          <LazyPart name="Graph" loading={<p className="graph-canvas-loading">Loading graph…</p>}>
            <GraphRunCanvas state={state} />
          </LazyPart>
        </div>
      )}
    </div>
  );
}
