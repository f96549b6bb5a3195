import { useEffect, useState } from 'react';
import type { Client } from '../api';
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
  const [state, setState] = useState<MindGraphState>({ drawn: null, loading: true, error: '' });
  useEffect(() => {
    let live = true;
    setState((s) => ({ ...s, loading: true, error: '' }));
    client.mindGraph(focus ? { focus, ...GRAPH_REQUEST } : { ...GRAPH_REQUEST }).then(
      (graph) => live && setState({ drawn: { prepared: prepareGraph(graph), focus }, loading: false, error: '' }),
      (error: unknown) =>
        live && setState((s) => ({ ...s, loading: false, error: mindErrorText(error, 'Mind graph failed to load.') })),
    );
    return () => {
      live = false;
    };
  }, [client, focus]);
  return state;
}
