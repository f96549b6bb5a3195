import { useCallback, useState, type FormEvent } from 'react';
import type { Client } from '../api';
import { EmptyState, LazyPart, lazyArea, lazyComponent, LoadingState } from '../ui';
import { graphStatus } from './model/prepareGraph';
import { useMindGraph, type MindGraphState } from './useMindGraph';

// WebGL and the layout stay out of the Mind chunk until a graph is drawn.
const MindGraphCanvas = lazyComponent(
  lazyArea(() => import('./graph/MindGraphCanvas')),
  (canvas) => canvas.default,
);

const RENDER_FAILED = 'Mind graph failed to load.';
const MAPPING = 'Mapping the mind…';

export interface GraphTabProps {
  client: Pick<Client, 'mindGraph'>;
}

function statusLine({ drawn, loading, error }: MindGraphState): string {
  if (loading) return MAPPING;
  if (error || !drawn) return '';
  return graphStatus(drawn.prepared, drawn.focus);
}

export function GraphTab({ client }: GraphTabProps) {
  const [field, setField] = useState('');
  const [focus, setFocus] = useState('');
  const graph = useMindGraph(client, focus);
  const [renderFailed, setRenderFailed] = useState(false);
  const onFailure = useCallback((error: unknown) => {
    console.warn('mind graph renderer failed:', error);
    setRenderFailed(true);
  }, []);

  const commit = (event: FormEvent) => {
    event.preventDefault();
    setFocus(field.trim());
  };
  const overview = () => {
    setField('');
    setFocus('');
  };

  const status = statusLine(graph);
  const failure = graph.error || (renderFailed ? RENDER_FAILED : '');
  const drawn = graph.drawn && graph.drawn.prepared.points.length > 0 ? graph.drawn : null;
  let canvas;
  if (failure) {
    canvas = (
      <p className="mind-graph-failure" role="alert">
        {failure}
      </p>
    );
  } else if (drawn) {
    canvas = (
      <LazyPart
        name="Mind graph"
        loading={<LoadingState label={MAPPING} />}
        broken={<p role="alert">{RENDER_FAILED}</p>}
      >
        <MindGraphCanvas graph={drawn.prepared} onFailure={onFailure} />
      </LazyPart>
    );
  } else if (graph.loading) {
    canvas = <LoadingState label={MAPPING} />;
  } else {
    canvas = <EmptyState title={status || 'Nothing to map yet'} icon="mind" />;
  }

  return (
    <div className="mind-graph">
      <form className="mind-focus" onSubmit={commit}>
        <input
          className="field"
          aria-label="Focus on an entity id"
          placeholder="Entity id, e.g. CLAS:ZCL_FOO"
          autoComplete="off"
          autoCorrect="off"
          autoCapitalize="off"
          spellCheck={false}
          value={field}
          onChange={(event) => setField(event.target.value)}
        />
        <button type="submit" className="btn btn-primary">
          Focus
        </button>
        {focus ? (
          <button type="button" className="btn" onClick={overview}>
            Overview
          </button>
        ) : null}
      </form>
      <section className="mind-graph-region" aria-label="Mind graph canvas">
        {canvas}
      </section>
      <p className="mind-graph-status">{status}</p>
    </div>
  );
}
