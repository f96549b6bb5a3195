// The project list of the Projects view and the picker, and the one request either runs at a
// time (busy meanwhile, its failure shown). Answers after the view went away are dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import { type Client, type Project, messageOf } from '../api';

export type ProjectListClient = Pick<Client, 'listProjects'>;

export function useProjectList(client: ProjectListClient) {
  const [projects, setProjects] = useState<Project[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [error, setError] = useState('');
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

  /** Undefined when the task failed or the view went away meanwhile. */
  const run = useCallback(async <T>(task: () => Promise<T>): Promise<T | undefined> => {
    setError('');
    setBusy(true);
    try {
      const result = await task();
      return alive.current ? result : undefined;
    } catch (err) {
      if (alive.current) setError(messageOf(err));
      return undefined;
    } finally {
      if (alive.current) setBusy(false);
    }
  }, []);

  return { projects, loaded, error, busy, reload, run };
}
