import type { Client } from '../api';
import { useEngineRead } from '../ui/views';
import { mindErrorText } from './model/mindErrors';
import { GRAPH_REQUEST, prepareGraph, type PreparedGraph } from './model/prepareGraph';

export interface DrawnGraph {
  prepared: PreparedGraph;
  /** The focus this graph was loaded for; empty for the overview. */
  focus: string;
}

export interface MindGraphState {
  drawn: DrawnGraph | null;
  loading: boolean;
  error: string;
}

/**
 * Loads the graph for each committed focus. The last graph stays while the next loads, and an
 * answer for a replaced focus, or one after unmount, is dropped.
 */
export function useMindGraph(client: Pick<Client, 'mindGraph'>, focus: string): MindGraphState {
  const graph = useEngineRead(
    () =>
      client
        .mindGraph(focus ? { focus, ...GRAPH_REQUEST } : { ...GRAPH_REQUEST })
        .then((answer): DrawnGraph => ({ prepared: prepareGraph(answer), focus })),
    [client, focus],
  );
  // A read under way hides the last failure.
  const failed = graph.failed && !graph.loading;
  return {
    drawn: graph.data ?? null,
    loading: graph.loading,
    error: failed ? mindErrorText(graph.error, 'Mind graph failed to load.') : '',
  };
}
