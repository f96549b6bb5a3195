// The demo's coding-run deep link: one run of the demo project is started and shown. The start
// runs as a save, so a Coding Run view shown while it is on its way says that a run is starting.
import { useEffect, useRef } from 'react';
import type { Client, CodingRunView } from '../api';
import { EmptyState, LoadingState, useKeptCopy, useSaves } from '../ui';
import type { View } from '../flags';

/** The project the demo's coding-run deep link starts a run for. */
const DEMO_PROJECT_ID = 'proj-demo';
/** The deep link's start while it is on its way. */
const STARTING = 'coding-run:deep-link';

export interface CodingRunDeepLinkProps {
  client: Pick<Client, 'createCodingRun'>;
  view: View;
  showCodingRun: (run: CodingRunView) => void;
}

/** Starts one run of the demo project, once, unless the Coding Run view is shown already. */
export function CodingRunDeepLink({ client, view, showCodingRun }: CodingRunDeepLinkProps) {
  const saves = useSaves();
  const started = useRef(false);
  useEffect(() => {
    if (started.current || view === 'coding-run') return;
    started.current = true;
    // Without a run the page stays as it is; a failure is told by the save runner.
    void saves.run({
      failure: 'Coding run not started',
      inline: false,
      // The new run is shown wherever the user went meanwhile.
      task: async () => {
        const run = await client.createCodingRun(DEMO_PROJECT_ID);
        if (run.runId) showCodingRun(run);
      },
      keep: { key: STARTING, value: null, whileSaving: true },
    });
  }, [client, view, showCodingRun, saves]);
  return null;
}

/** The Coding Run view without a run: the way to the run list, or the deep link's start on its way. */
export function NoCodingRun({ openRunLogs }: { openRunLogs: () => void }) {
  if (useKeptCopy(STARTING)) return <LoadingState label="Starting coding run…" />;
  return (
    <EmptyState
      title="No coding run selected"
      icon="terminal"
      action={{ label: 'Open run logs', onClick: openRunLogs }}
    >
      Pick a run in the run logs to follow its phases, approvals and activity here.
    </EmptyState>
  );
}
