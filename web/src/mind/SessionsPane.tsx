import { useMemo, useRef, useState, type KeyboardEvent } from 'react';
import type { Client, MindSession } from '../api';
import { ConfirmDialog } from '../overlays';
import { DrawnList, Icon, useKeptCopies, useSaves, type KeptCopy } from '../ui';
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

/**
 * The changes on their way: a session forgotten (null) by its id, a field changed by the id and the
 * field (a rename and a pin of one session are two saves), '' for a clear.
 */
const CHANGES = 'mind:sessions';
type SessionChange = Partial<Pick<MindSession, 'title' | 'pinned'>> | null;
const CHANGED_FIELDS = ['title', 'pinned'] as const;

/** The sessions as the changes on their way leave them. */
function withChanges(sessions: MindSession[], changes: ReadonlyMap<string, KeptCopy<SessionChange>>): MindSession[] {
  if (changes.size === 0) return sessions;
  if (changes.get('')?.saving) return [];
  return sessions.flatMap((session) => {
    if (changes.get(session.id)?.saving) return [];
    const fields = CHANGED_FIELDS.map((field) => changes.get(`${session.id}/${field}`)).filter((c) => c?.saving);
    return [Object.assign({ ...session }, ...fields.map((change) => change?.value))];
  });
}

/** Where a change is kept: by the session, and by the field it changes. */
function changeKey(id: string, value: SessionChange): string {
  if (id === '') return CHANGES;
  const field = value === null ? undefined : CHANGED_FIELDS.find((name) => name in value);
  return field === undefined ? `${CHANGES}/${id}` : `${CHANGES}/${id}/${field}`;
}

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
  const changes = useKeptCopies<SessionChange>(CHANGES, reload);
  const sessions = useMemo(() => listing.data && withChanges(listing.data, changes), [listing.data, changes]);

  /**
   * Runs one action whose change shows at once; a failure leaves the list as it was and shows a
   * notice. `id` is the session changed, '' for all of them.
   */
  const act = async (
    request: { failure: string; task: () => Promise<void> },
    change: { id: string; value: SessionChange },
    failed: string,
    done?: () => void,
  ) => {
    setNotice('');
    const key = changeKey(change.id, change.value);
    const outcome = await saves.run({
      ...request,
      keep: { key, value: change.value, whileSaving: true },
      explain: (error) => mindErrorText(error, failed),
    });
    if (!outcome) return;
    if (!outcome.ok) {
      setNotice(outcome.text);
      return;
    }
    done?.();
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
      void act(
        { failure: 'Session not renamed', task: () => client.renameMindSession(id, title) },
        { id, value: { title } },
        'Rename failed.',
      );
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
            { id, value: null },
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
          void act(
            { failure: 'Mind not cleared', task: () => client.clearMind() },
            { id: '', value: null },
            'Clear failed.',
            () => setSelected(null),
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
          rowSize={57}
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
                        { id: session.id, value: { pinned: !session.pinned } },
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
