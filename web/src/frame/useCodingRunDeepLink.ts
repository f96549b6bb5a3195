import { useEffect, useRef } from 'react';
import type { Client, CodingRunView } from '../api';
import { PAGE_FLAGS } from '../flags';
import type { View } from './viewRegistry';

/** The project the demo's coding-run deep link starts a run for. */
const DEMO_PROJECT_ID = 'proj-demo';

/** With the page's coding-run deep link, starts one run of the demo project and shows it. */
export function useCodingRunDeepLink(
  client: Pick<Client, 'createCodingRun'>,
  view: View,
  showCodingRun: (run: CodingRunView) => void,
) {
  const started = useRef(false);
  useEffect(() => {
    if (!PAGE_FLAGS.codingRunDeepLink || started.current || view === 'coding-run') return;
    started.current = true;
    // The demo's deep link only: without a run the page stays as it is, under no view's save runner.
    // eslint-disable-next-line orvia-engine/engine-calls
    client
      .createCodingRun(DEMO_PROJECT_ID)
      .then((run) => {
        if (run.runId) showCodingRun(run);
      })
      .catch(() => {});
  }, [client, view, showCodingRun]);
}
