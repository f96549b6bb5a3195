// One agent-graph run, expanded, whose workers the browser tests move through their statuses with
// `window.__orviaGraphTick`, as the run's ticks would.
import '../styles';
import { useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { foldNodeTick, initGraphTurnState } from '../graphRun';
import { ChatGraphRunView } from '../graphRun/views';
import { applyTheme } from '../styles/themes';

declare global {
  interface Window {
    __orviaGraphTick?: (workerId: string, kind: string) => void;
  }
}

const START = initGraphTurnState('graph-test', {
  objective: 'find the pricing owner',
  workers: [
    { id: 'w1', role: 'writer', objective: 'draft A' },
    { id: 'w2', role: 'analyst', objective: 'combine', dependsOn: ['w1'] },
  ],
});

function GraphHost() {
  const [state, setState] = useState(START);
  const [expanded, setExpanded] = useState(true);
  useEffect(() => {
    window.__orviaGraphTick = (workerId, kind) =>
      setState((shown) => ({ ...shown, phase: 'execute', nodeStatus: foldNodeTick(shown.nodeStatus, workerId, kind) }));
  }, []);
  return <ChatGraphRunView state={state} expanded={expanded} onExpandChange={setExpanded} />;
}

applyTheme(null);
createRoot(document.getElementById('root')!).render(<GraphHost />);
