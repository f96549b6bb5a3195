// The project's brief session, fetched again whenever the project or the refresh key changes.
// A failed fetch means the project has no brief yet. Only the newest request applies.
import { useRef, useState } from 'react';
import type { BriefSession, Client } from '../api';
import { useEngineRead } from '../ui/views';

export function useBriefState(client: Pick<Client, 'getBriefState'>, projectId: string, refreshKey: string) {
  const [session, setSession] = useState<BriefSession | null>(null);
  const fetches = useRef(0);
  // Fetches started up to this number were overtaken by a session shown from elsewhere.
  const overtaken = useRef(0);

  const { reload } = useEngineRead(
    () => {
      const fetch = ++fetches.current;
      return client
        .getBriefState(projectId)
        .then((next) => ({ fetch, session: next }))
        .catch(() => ({ fetch, session: null }));
    },
    // The refresh key only says when to read again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [client, projectId, refreshKey],
    { onAnswer: (answer) => answer.fetch > overtaken.current && setSession(answer.session) },
  );

  /** Shows a session the panel got elsewhere (a start), overtaking any fetch still under way. */
  const show = (next: BriefSession) => {
    overtaken.current = fetches.current;
    setSession(next);
  };

  return { session, show, reload };
}
