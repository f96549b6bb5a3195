import { useEffect, useState } from 'react';
import type { Client, MindSessionDetail } from '../api';
import { eventLabel, eventText, sessionTitle } from './model/events';
import { mindErrorText } from './model/mindErrors';

export interface SessionDetailProps {
  client: Pick<Client, 'mindSessionDetail'>;
  sessionId: string;
}

type Loaded = { id: string; detail: MindSessionDetail } | { id: string; error: string };

/** One session's summary and timeline; an answer for an earlier selection is dropped. */
export function SessionDetail({ client, sessionId }: SessionDetailProps) {
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  useEffect(() => {
    let live = true;
    client.mindSessionDetail(sessionId).then(
      (detail) => live && setLoaded({ id: sessionId, detail }),
      (error: unknown) => live && setLoaded({ id: sessionId, error: mindErrorText(error, 'Failed to load session.') }),
    );
    return () => {
      live = false;
    };
  }, [client, sessionId]);

  if (!loaded || loaded.id !== sessionId) return <p className="mind-muted">Loading…</p>;
  if ('error' in loaded) {
    return (
      <p className="mind-alert" role="alert">
        {loaded.error}
      </p>
    );
  }
  const { detail } = loaded;
  return (
    <article className="mind-session-detail">
      <h3>{sessionTitle(detail)}</h3>
      {detail.summary ? <p className="mind-summary">{detail.summary}</p> : null}
      {detail.events.length === 0 ? (
        <p className="mind-muted">No events recorded.</p>
      ) : (
        <ol className="mind-timeline" aria-label="Event timeline">
          {[...detail.events]
            .sort((a, b) => a.seq - b.seq)
            .map((event) => (
              <li key={`${event.id}-${event.seq}`}>
                <span className="mind-event-label">{eventLabel(event.type)}</span>
                <span className="mind-event-text">{eventText(event)}</span>
              </li>
            ))}
        </ol>
      )}
    </article>
  );
}
