// The project's brief session, fetched again whenever the project or the refresh key changes.
// A failed fetch means the project has no brief yet. Only the newest request applies.
import { useEffect, useRef, useState } from 'react';
import type { BriefSession, Client } from '../api';
import { createOrderGate } from '../ui';

export function useBriefState(client: Pick<Client, 'getBriefState'>, projectId: string, refreshKey: string) {
  const [session, setSession] = useState<BriefSession | null>(null);
  const [gate] = useState(createOrderGate);
  const alive = useRef(true);

  useEffect(() => {
    alive.current = true;
    const ticket = gate.begin();
    const apply = (next: BriefSession | null) => {
      if (alive.current && gate.isLatest(ticket)) setSession(next);
    };
    client.getBriefState(projectId).then(apply, () => apply(null));
    return () => {
      alive.current = false;
    };
  }, [client, gate, projectId, refreshKey]);

  /** Shows a session the panel got elsewhere (a start), overtaking any fetch still under way. */
  const show = (next: BriefSession) => {
    gate.begin();
    if (alive.current) setSession(next);
  };

  return { session, show };
}
