// The project's brief session, fetched again whenever the project or the refresh key changes.
// The engine's "no brief session" (404) means the project has no brief yet; any other failure is
// the read's, shown with a way to ask again. Only the newest request applies.
import { useRef, useState } from 'react';
import { BriefError, type BriefSession, type Client } from '../api';
import { useEngineRead } from '../ui/views';

const noBriefYet = (error: unknown) => error instanceof BriefError && error.status === 404;

export function useBriefState(client: Pick<Client, 'getBriefState'>, projectId: string, refreshKey: string) {
  const [session, setSession] = useState<BriefSession | null>(null);
  const fetches = useRef(0);
  // Fetches started up to this number were overtaken by a session shown from elsewhere.
  const overtaken = useRef(0);

  const read = useEngineRead(
    () => {
      const fetch = ++fetches.current;
      return client
        .getBriefState(projectId)
        .then((next) => ({ fetch, session: next }))
        .catch((error: unknown) => {
          if (noBriefYet(error)) return { fetch, session: null };
          throw error;
        });
    },
    // The refresh key only says when to read again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [client, projectId, refreshKey],
    { onAnswer: (answer) => answer.fetch > overtaken.current && setSession(answer.session) },
  );

  /** Shows a session the panel got elsewhere (a start), overtaking any fetch still under way. */
  const show = (next: BriefSession) => {
    overtaken.current = fetches.current;
    read.answer({ fetch: fetches.current, session: next });
    setSession(next);
  };

  return { session, show, read, reload: read.reload };
}
