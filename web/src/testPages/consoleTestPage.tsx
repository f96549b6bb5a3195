// The run-log drawer open on runs whose consoles the benchmark and the browser tests feed.
// `window.__orviaConsoleDeliver` hands frames to a run's subscription, which stays reachable after
// the console ended it, as late frames of a closed stream would arrive.
import '../styles';
import { useEffect, useState } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import type { CodingStreamFrame } from '../api';
import { FakeBridgeClient } from '../fakeBridge/FakeBridgeClient';
import { OverlayProvider } from '../overlays';
import { RunLogDrawer } from '../runs/views';
import { applyTheme } from '../styles/themes';

declare global {
  interface Window {
    /** Delivers `count` frames to the run (the shown one by default); they are drawn on the next frame. */
    __orviaConsoleDeliver?: (count: number, runId?: string) => void;
    /** Selects the next run, so the console starts empty in an already warm page. */
    __orviaConsoleNextRun?: () => void;
  }
}

const RUN_IDS = ['run-bench-1', 'run-bench-2', 'run-bench-3'];
const client = new FakeBridgeClient();
client.listCodingRuns = async () => RUN_IDS.map((runId) => ({ runId, phase: 'implementing', status: 'active' }));

const subscribers = new Map<string, (frame: CodingStreamFrame) => void>();
const sent = new Map<string, number>();
client.streamCodingRun = (runId, _after, onFrame) => {
  subscribers.set(runId, onFrame);
  return () => {};
};

const frameAt = (runId: string, n: number): CodingStreamFrame =>
  n % 5 === 0
    ? {
        seq: n,
        kind: 'event',
        event: { seq: n, kind: 'tool.completed', phase: 'implementing', occurredAt: '2026-07-13T10:00:00Z' },
      }
    : { seq: n, kind: 'output', stream: n % 7 === 0 ? 'stderr' : 'stdout', text: `compiling unit ${n} of ${runId}` };

let shown = 0;
window.__orviaConsoleDeliver = (count, runId = RUN_IDS[shown]) => {
  const deliver = subscribers.get(runId);
  let seq = sent.get(runId) ?? 0;
  for (let i = 0; i < count; i++) deliver?.(frameAt(runId, ++seq));
  sent.set(runId, seq);
};

function ConsoleHost() {
  const [run, setRun] = useState(shown);
  useEffect(() => {
    window.__orviaConsoleNextRun = () => {
      shown = (shown + 1) % RUN_IDS.length;
      flushSync(() => setRun(shown));
    };
  }, []);
  return <RunLogDrawer client={client} open runId={RUN_IDS[run]} onClose={() => {}} onShowFullView={() => {}} />;
}

applyTheme('dark');
createRoot(document.getElementById('root')!).render(
  <OverlayProvider>
    <ConsoleHost />
  </OverlayProvider>,
);
