// The project list of the Projects view and the picker (its read, whose failure the view shows in
// the list's place), and the one request either runs at a time (busy meanwhile, its failure shown). Answers after the view went away are dropped; the
// request's failure then shows as a toast, and the name typed for a new project is kept under
// `keptKey` for the next showing. A list shown again while its creation is on its way is busy
// until it ends, and then read again.
import { useCallback, useState } from 'react';
import type { Client, Project } from '../api';
import { useKeptCopy, useSaves, type SaveRequest } from '../ui';
import { useEngineRead } from '../ui/views';

export type ProjectListClient = Pick<Client, 'listProjects'>;

export function useProjectList(client: ProjectListClient, keptKey: string) {
  const saves = useSaves();
  const [ownError, setError] = useState('');
  const [ownBusy, setBusy] = useState(false);
  const read = useEngineRead(() => client.listProjects(), [client]);
  const projects: Project[] = read.data?.projects ?? [];
  const { reload } = read;
  const creating = useKeptCopy<string>(keptKey, reload);
  const busy = ownBusy || creating?.saving === true;
  const error = ownError || (creating?.failure ?? '');

  /** Undefined when the request failed or the view went away meanwhile. */
  const run = useCallback(
    async <T>(request: SaveRequest<T>): Promise<T | undefined> => {
      setError('');
      setBusy(true);
      const outcome = await saves.run(request);
      if (!outcome) return undefined;
      setBusy(false);
      if (outcome.ok) return outcome.value;
      setError(outcome.text);
      return undefined;
    },
    [saves],
  );

  return { read, projects, error, busy, reload, run };
}
