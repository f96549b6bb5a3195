// The project list of the Projects view and the picker, and the one request either runs at a
// time (busy meanwhile, its failure shown). Answers after the view went away are dropped; the
// request's failure then shows as a toast, and the name typed for a new project is kept under
// `keptKey` for the next showing.
import { useCallback, useEffect, useRef, useState } from 'react';
import { type Client, type Project, messageOf } from '../api';
import { useSaves, type SaveRequest } from '../ui';

export type ProjectListClient = Pick<Client, 'listProjects'>;

export function useProjectList(client: ProjectListClient, keptKey: string) {
  const saves = useSaves();
  const [projects, setProjects] = useState<Project[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [error, setError] = useState(() => saves.kept(keptKey)?.failure ?? '');
  const [busy, setBusy] = useState(false);
  const alive = useRef(true);

  const reload = useCallback(async () => {
    try {
      const answer = await client.listProjects();
      if (alive.current) setProjects(answer.projects ?? []);
    } catch (err) {
      if (alive.current) setError(messageOf(err));
    } finally {
      if (alive.current) setLoaded(true);
    }
  }, [client]);

  useEffect(() => {
    alive.current = true;
    void reload();
    return () => {
      alive.current = false;
    };
  }, [reload]);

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

  return { projects, loaded, error, busy, reload, run };
}
