// One chat of the workspace panel: its title, its mark and its rename and delete buttons. Drawn
// again only when one of its props changes, so the panel's callbacks are the same for every row.
import { memo, type ReactNode } from 'react';
import type { Chat } from '../api';
import { Icon } from '../ui';

export interface ChatRowProps {
  chat: Chat;
  active: boolean;
  mark: 'generating' | 'new activity' | null;
  /** The title field while this row is renamed, else null. */
  renameField: ReactNode;
  onOpen(id: string): void;
  onRename(chat: Chat): void;
  onDelete(chat: Chat): void;
}

export const ChatRow = memo(function ChatRow({
  chat,
  active,
  mark,
  renameField,
  onOpen,
  onRename,
  onDelete,
}: ChatRowProps) {
  const rename = () => onRename(chat);
  return (
    <li className="chat-row" data-active={active || undefined} aria-current={active ? 'true' : undefined}>
      {renameField ?? (
        <>
          <button
            type="button"
            className="chat-row-title"
            title={chat.title}
            onClick={() => onOpen(chat.id)}
            onDoubleClick={rename}
          >
            {chat.title}
          </button>
          {mark ? (
            <span className={`chat-row-mark chat-row-mark-${mark === 'generating' ? 'generating' : 'activity'}`}>
              {mark}
            </span>
          ) : null}
          <button
            type="button"
            className="icon-button chat-row-action"
            aria-label={`Rename chat ${chat.title}`}
            title="Rename chat"
            onClick={rename}
          >
            <Icon name="edit" size={12} />
          </button>
          <button
            type="button"
            className="icon-button chat-row-action"
            aria-label={`Delete chat ${chat.title}`}
            title="Delete chat"
            onClick={() => onDelete(chat)}
          >
            <Icon name="trash" size={12} />
          </button>
        </>
      )}
    </li>
  );
});
