import { useRef, useState, type KeyboardEvent } from 'react';
import type { Client, MindSession } from '../api';
import { ConfirmDialog } from '../overlays';
import { DrawnList, Icon, useSaves } from '../ui';
import { useEngineRead } from '../ui/views';
import { eventCountText, sessionTitle } from './model/events';
import { mindErrorText } from './model/mindErrors';
import { relativeTime } from './model/relativeTime';
import { SessionDetail } from './SessionDetail';

export const SESSION_LIST_LIMIT = 100;

export type SessionsClient = Pick<
  Client,
  | 'mindSessions'
  | 'mindSessionDetail'
  | 'pinMindSession'
  | 'unpinMindSession'
  | 'renameMindSession'
  | 'deleteMindSession'
  | 'clearMind'
>;

interface Renaming {
  id: string;
  text: string;
}

export function SessionsPane({ client }: { client: SessionsClient }) {
  const [selected, setSelected] = useState<string | null>(null);
  const [renaming, setRenaming] = useState<Renaming | null>(null);
  // The session whose rename is still open; cleared by the first commit or Escape, so the blur
  // that follows Enter or Escape finds nothing left to commit.
  const openRename = useRef<string | null>(null);
  const [notice, setNotice] = useState('');
  const [forgetting, setForgetting] = useState<string | null>(null);
  const [clearing, setClearing] = useState(false);
  const saves = useSaves();
  const listing = useEngineRead(() => client.mindSessions(SESSION_LIST_LIMIT), [client]);
  const { reload } = listing;

  /** Runs one action; a failure leaves the list as it was and shows a notice. */
  const act = async (request: { failure: string; task: () => Promise<void> }, failed: string, done?: () => void) => {
    setNotice('');
    const outcome = await saves.run({ ...request, explain: (error) => mindErrorText(error, failed) });
    if (!outcome) return;
    if (!outcome.ok) {
      setNotice(outcome.text);
      return;
    }
    done?.();
    void reload();
  };

  const startRename = (session: MindSession) => {
    openRename.current = session.id;
    setRenaming({ id: session.id, text: sessionTitle(session) });
  };
  const finishRename = (commit: boolean) => {
    const id = openRename.current;
    if (!id || !renaming) return;
    openRename.current = null;
    setRenaming(null);
    const title = renaming.text.trim();
    if (commit && title)
      void act({ failure: 'Session not renamed', task: () => client.renameMindSession(id, title) }, 'Rename failed.');
  };
  const onRenameKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      finishRename(true);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      finishRename(false);
    }
  };

  const sessions = listing.data;
  if (listing.failed) {
    return (
      <p className="mind-alert" role="alert">
        {mindErrorText(listing.error, 'Failed to load sessions.')}
      </p>
    );
  }
  const noticeLine = notice ? (
    <p className="mind-notice" role="alert">
      {notice}
    </p>
  ) : null;
  const dialogs = (
    <>
      <ConfirmDialog
        open={forgetting !== null}
        title="Forget this session?"
        message="Forget this session and its events? This cannot be undone."
        confirmLabel="Forget"
        tone="danger"
        onConfirm={() => {
          const id = forgetting;
          if (!id) return;
          void act(
            { failure: 'Session not forgotten', task: () => client.deleteMindSession(id) },
            'Delete failed.',
            () => setSelected((current) => (current === id ? null : current)),
          );
        }}
        onClose={() => setForgetting(null)}
      />
      <ConfirmDialog
        open={clearing}
        title="Forget everything?"
        message="Forget EVERY session, event, and entity in the Mind? This cannot be undone."
        confirmLabel="Forget all"
        tone="danger"
        onConfirm={() =>
          void act({ failure: 'Mind not cleared', task: () => client.clearMind() }, 'Clear failed.', () =>
            setSelected(null),
          )
        }
        onClose={() => setClearing(false)}
      />
    </>
  );
  if (!sessions) return <p className="mind-muted">Loading memories…</p>;
  if (sessions.length === 0) {
    return (
      <div className="mind-sessions">
        {noticeLine}
        <p className="mind-muted">No memories yet — chat with the assistant to capture them.</p>
        {dialogs}
      </div>
    );
  }

  const now = Date.now();
  return (
    <div className="mind-sessions">
      <div className="mind-sessions-bar">
        {noticeLine}
        <button type="button" className="btn btn-ghost" onClick={() => setClearing(true)}>
          Clear all
        </button>
      </div>
      <div className="mind-sessions-body">
        <DrawnList
          as="ul"
          list="sessions"
          rows={sessions}
          rowSize={56}
          className="mind-session-list"
          aria-label="Sessions"
        >
          {(session) => {
            const isRenaming = renaming?.id === session.id;
            const meta = `${eventCountText(session.eventCount)} · ${relativeTime(session.updatedAt, now)}`;
            return (
              <li key={session.id} className={session.id === selected ? 'mind-session is-selected' : 'mind-session'}>
                {isRenaming ? (
                  <div className="mind-session-main">
                    <input
                      className="field"
                      aria-label="Rename session"
                      value={renaming.text}
                      autoFocus
                      onChange={(event) => setRenaming({ id: session.id, text: event.target.value })}
                      onKeyDown={onRenameKey}
                      onBlur={() => finishRename(true)}
                    />
                    <span className="mind-session-meta">{meta}</span>
                  </div>
                ) : (
                  <button
                    type="button"
                    className="mind-session-main"
                    aria-current={session.id === selected ? 'true' : undefined}
                    onClick={() => setSelected(session.id)}
                  >
                    <span className="mind-session-title">{sessionTitle(session)}</span>
                    <span className="mind-session-meta">{meta}</span>
                  </button>
                )}
                <div className="mind-session-actions">
                  <button
                    type="button"
                    className="icon-button"
                    aria-label={session.pinned ? 'Unpin session' : 'Pin session'}
                    title={session.pinned ? 'Unpin session' : 'Pin session'}
                    onClick={() =>
                      void act(
                        {
                          failure: session.pinned ? 'Session not unpinned' : 'Session not pinned',
                          task: () =>
                            session.pinned ? client.unpinMindSession(session.id) : client.pinMindSession(session.id),
                        },
                        'Pin failed.',
                      )
                    }
                  >
                    <Icon name="pin" size={16} className={session.pinned ? 'mind-pin is-pinned' : 'mind-pin'} />
                  </button>
                  <button
                    type="button"
                    className="icon-button"
                    aria-label="Rename session"
                    title="Rename session"
                    onClick={() => startRename(session)}
                  >
                    <Icon name="edit" size={16} />
                  </button>
                  <button
                    type="button"
                    className="icon-button"
                    aria-label="Forget session"
                    title="Forget session"
                    onClick={() => setForgetting(session.id)}
                  >
                    <Icon name="trash" size={16} />
                  </button>
                </div>
              </li>
            );
          }}
        </DrawnList>
        <section className="mind-detail" aria-label="Session detail" aria-live="polite">
          {selected ? (
            <SessionDetail client={client} sessionId={selected} />
          ) : (
            <p className="mind-muted">Select a session to read its timeline.</p>
          )}
        </section>
      </div>
      {dialogs}
    </div>
  );
}
