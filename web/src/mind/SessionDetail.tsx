import type { Client } from '../api';
import { DrawnList } from '../ui';
import { useEngineRead } from '../ui/views';
import { eventLabel, eventText, sessionTitle } from './model/events';
import { mindErrorText } from './model/mindErrors';

export interface SessionDetailProps {
  client: Pick<Client, 'mindSessionDetail'>;
  sessionId: string;
}

/** One session's summary and timeline; an answer for an earlier selection is dropped. */
export function SessionDetail({ client, sessionId }: SessionDetailProps) {
  const loaded = useEngineRead(() => client.mindSessionDetail(sessionId), [client, sessionId]);

  if (loaded.loading) return <p className="mind-muted">Loading…</p>;
  const detail = loaded.data;
  if (loaded.failed || !detail) {
    return (
      <p className="mind-alert" role="alert">
        {mindErrorText(loaded.error, 'Failed to load session.')}
      </p>
    );
  }
  return (
    <article className="mind-session-detail">
      <h3>{sessionTitle(detail)}</h3>
      {detail.summary ? <p className="mind-summary">{detail.summary}</p> : null}
      {detail.events.length === 0 ? (
        <p className="mind-muted">No events recorded.</p>
      ) : (
        <DrawnList
          as="ol"
          list={detail.id}
          rows={[...detail.events].sort((a, b) => a.seq - b.seq)}
          rowSize={40}
          className="mind-timeline"
          aria-label="Event timeline"
        >
          {(event) => (
            <li key={`${event.id}-${event.seq}`}>
              <span className="mind-event-label">{eventLabel(event.type)}</span>
              <span className="mind-event-text">{eventText(event)}</span>
            </li>
          )}
        </DrawnList>
      )}
    </article>
  );
}
