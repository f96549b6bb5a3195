import { useEffect, useRef } from 'react';
import type { Client, CodingRunView } from '../api';
import { PAGE_FLAGS } from '../flags';
import { useSaves } from '../ui';
import type { View } from './viewRegistry';

/** The project the demo's coding-run deep link starts a run for. */
const DEMO_PROJECT_ID = 'proj-demo';

/** With the page's coding-run deep link, starts one run of the demo project and shows it. */
export function useCodingRunDeepLink(
  client: Pick<Client, 'createCodingRun'>,
  view: View,
  showCodingRun: (run: CodingRunView) => void,
) {
  const saves = useSaves();
  const started = useRef(false);
  useEffect(() => {
    if (!PAGE_FLAGS.codingRunDeepLink || started.current || view === 'coding-run') return;
    started.current = true;
    // Without a run the page stays as it is; a failure is told by the save runner.
    void saves
      .run({
        failure: 'Coding run not started',
        inline: false,
        task: () => client.createCodingRun(DEMO_PROJECT_ID),
      })
      .then((outcome) => {
        if (outcome?.ok && outcome.value.runId) showCodingRun(outcome.value);
      });
  }, [client, view, showCodingRun, saves]);
}
