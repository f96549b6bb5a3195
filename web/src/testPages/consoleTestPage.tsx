// The run-log drawer open on a run whose console the benchmark feeds. The page holds the
// console's animation-frame appends and `window.__orviaConsoleBurst` releases them inside
// flushSync, so a burst's time is its rendering, commit and layout, not the wait for a frame.
import '../styles';
import { useEffect, useState } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import type { CodingStreamFrame } from '../api';
import { FakeBridgeClient } from '../fakeBridge/FakeBridgeClient';
import { OverlayProvider } from '../overlays';
import { RunLogDrawer } from '../runs';
import { applyTheme } from '../styles/themes';

declare global {
  interface Window {
    /** Delivers `count` frames, draws them and answers the milliseconds it took. */
    __orviaConsoleBurst?: (count: number) => number;
    /** Selects the next run, so the console starts empty in an already warm page. */
    __orviaConsoleNextRun?: () => void;
  }
}

const RUN_IDS = ['run-bench-1', 'run-bench-2', 'run-bench-3'];
const client = new FakeBridgeClient();
client.listCodingRuns = async () => RUN_IDS.map((runId) => ({ runId, phase: 'implementing', status: 'active' }));

let deliver: ((frame: CodingStreamFrame) => void) | null = null;
client.streamCodingRun = (_runId, _after, onFrame) => {
  deliver = onFrame;
  return () => {};
};

const held: FrameRequestCallback[] = [];
window.requestAnimationFrame = (callback) => held.push(callback);
window.cancelAnimationFrame = () => {};

let seq = 0;
const frameAt = (n: number): CodingStreamFrame =>
  n % 5 === 0
    ? {
        seq: n,
        kind: 'event',
        event: { seq: n, kind: 'tool.completed', phase: 'implementing', occurredAt: '2026-07-13T10:00:00Z' },
      }
    : { seq: n, kind: 'output', stream: n % 7 === 0 ? 'stderr' : 'stdout', text: `compiling unit ${n} of the run` };

window.__orviaConsoleBurst = (count) => {
  for (let i = 0; i < count; i++) deliver?.(frameAt(++seq));
  const started = performance.now();
  flushSync(() => {
    for (const callback of held.splice(0)) callback(started);
  });
  return performance.now() - started;
};

function ConsoleHost() {
  const [run, setRun] = useState(0);
  useEffect(() => {
    window.__orviaConsoleNextRun = () => flushSync(() => setRun((n) => (n + 1) % RUN_IDS.length));
  }, []);
  return <RunLogDrawer client={client} open runId={RUN_IDS[run]} onClose={() => {}} onOpenFullView={() => {}} />;
}

applyTheme('dark');
createRoot(document.getElementById('root')!).render(
  <OverlayProvider>
    <ConsoleHost />
  </OverlayProvider>,
);
