// The agent's notebook for the open chat, beside the conversation: a collapsible list and a
// reader for one note at a time.
import { useState } from 'react';
import { Markdown } from '../markdown';
import { DrawnList, Icon } from '../ui';
import { openMarkdownInNewTab } from './openMarkdownInNewTab';
import { useSessionNotes, type NotesClient } from './useSessionNotes';

export interface SessionNotesPanelProps {
  client: NotesClient;
  /** Empty: no chat. */
  chatId: string;
  /** The chat's settled turns; a change reloads the list. */
  turnCount?: number;
}

export function SessionNotesPanel({ client, chatId, turnCount = 0 }: SessionNotesPanelProps) {
  const [collapsed, setCollapsed] = useState(true);
  const notes = useSessionNotes(client, chatId, turnCount);
  const { openName } = notes;

  return (
    <aside className="session-notes" aria-label="Session notes" data-collapsed={collapsed || undefined}>
      <button
        type="button"
        className="session-notes-head"
        aria-expanded={!collapsed}
        onClick={() => setCollapsed((c) => !c)}
      >
        <Icon name={collapsed ? 'caret-right' : 'caret-down'} size={14} />
        {`Session notes (${notes.notes.length})`}
      </button>
      {collapsed ? null : (
        <div className="session-notes-body">
          {notes.listError ? <p className="muted">{notes.listError}</p> : null}
          {notes.notes.length === 0 ? (
            <p className="muted">No notes yet for this chat.</p>
          ) : (
            <DrawnList as="ul" list="notes" rows={notes.notes} rowSize={48} className="session-notes-list">
              {(note) => (
                <li key={note.name}>
                  <button
                    type="button"
                    className="session-note-item"
                    aria-current={note.name === openName ? 'true' : undefined}
                    data-active={note.name === openName || undefined}
                    onClick={() => notes.open(note.name)}
                  >
                    <span className="session-note-name">{note.name}</span>
                    {note.category ? <span className="chip">{note.category}</span> : null}
                    {note.summary ? <span className="muted session-note-summary">{note.summary}</span> : null}
                  </button>
                </li>
              )}
            </DrawnList>
          )}
          {openName !== null ? <NoteReader name={openName} notes={notes} /> : null}
        </div>
      )}
    </aside>
  );
}

function NoteReader({ name, notes }: { name: string; notes: ReturnType<typeof useSessionNotes> }) {
  const { content, loading, readerError, confirmingDelete, deleting } = notes;
  return (
    <section className="session-note-reader" aria-label={name}>
      <div className="session-note-bar">
        <strong className="session-note-title">{name}</strong>
        <button type="button" className="btn btn-ghost" title="Reload note" onClick={() => notes.open(name)}>
          Refresh
        </button>
        <button
          type="button"
          className="btn btn-ghost"
          title="Open in new tab"
          disabled={content === ''}
          onClick={() => openMarkdownInNewTab(content)}
        >
          Open
        </button>
        {confirmingDelete ? (
          <>
            <button
              type="button"
              className="btn btn-danger"
              title="Delete this note permanently"
              disabled={deleting}
              onClick={notes.confirmDelete}
            >
              {deleting ? 'Deleting…' : 'Confirm delete'}
            </button>
            <button type="button" className="btn btn-ghost" disabled={deleting} onClick={notes.cancelDelete}>
              Cancel
            </button>
          </>
        ) : (
          <button
            type="button"
            className="icon-button"
            title="Delete note"
            aria-label="Delete note"
            onClick={notes.askDelete}
          >
            <Icon name="trash" size={14} />
          </button>
        )}
        <button type="button" className="icon-button" title="Close note" aria-label="Close note" onClick={notes.close}>
          <Icon name="close" size={14} />
        </button>
      </div>
      {loading ? (
        <p className="muted">Loading note…</p>
      ) : readerError ? (
        <div className="session-note-error" role="alert">
          <span>{readerError}</span>
          <button type="button" className="btn btn-ghost" onClick={() => notes.open(name)}>
            Retry
          </button>
        </div>
      ) : (
        <Markdown text={content} />
      )}
    </section>
  );
}
