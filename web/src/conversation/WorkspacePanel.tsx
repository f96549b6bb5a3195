// The Workspaces section of the side rail: the workspace switcher and the active workspace's
// chats in recency groups. It shows the tree and passes every intent on. A redraw of the frame
// for anything else (a settings write, the engine's state, a reply streaming into one chat)
// redraws only what changed: the panel is skipped while its props are the same, and a row while
// its chat, its place and its mark are; the rows' callbacks never change. A long list comes a
// screenful first and the rest a batch every other frame (`useDrawnRows`).
import { memo, useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import type { Chat, ChatTree } from '../api';
import { ConfirmDialog } from '../overlays';
import { drawnRowsProps, drawnSlice, Icon, useDrawnRows, useOptionalToast } from '../ui';
import { groupChatsByRecency, groupOpen } from './model/chatGroups';
import { deleteConfirmation, type DeleteTarget } from './model/deleteMessages';
import { useGroupOverrides } from './useGroupOverrides';
import { useMinuteClock } from './useMinuteClock';
import { ChatRow } from './ChatRow';

export interface WorkspacePanelProps {
  tree: ChatTree;
  activeWorkspaceId: string;
  activeChatId: string;
  onSelectWorkspace(id: string): void;
  onCreateWorkspace(): void;
  onRenameWorkspace(id: string, name: string): void;
  onDeleteWorkspace(id: string): void;
  onSelectChat(id: string): void;
  onCreateChat(): void;
  onRenameChat(id: string, title: string): void;
  onDeleteChat(id: string): void;
  isChatStreaming?: (id: string) => boolean;
  hasChatNewActivity?: (id: string) => boolean;
  onChatSeen?: (id: string) => void;
}

/** "ws:" or "chat:" and the id, so a workspace and a chat of the same id never collide. */
type RenameKey = `ws:${string}` | `chat:${string}`;

const NO_CHATS: readonly Chat[] = [];
/** About how high a chat row is, in pixels. */
const CHAT_ROW_SIZE = 32;

export const WorkspacePanel = memo(function WorkspacePanel(props: WorkspacePanelProps) {
  const { tree, activeWorkspaceId, activeChatId } = props;
  const toast = useOptionalToast();
  const [renaming, setRenamingState] = useState<{ key: RenameKey; draft: string } | null>(null);
  // Read by the blur that follows Enter or Escape, before the next render.
  const renamingNow = useRef(renaming);
  const setRenaming = useCallback((next: typeof renaming) => {
    renamingNow.current = next;
    setRenamingState(next);
  }, []);
  const [pendingDelete, setPendingDelete] = useState<DeleteTarget | null>(null);
  const [overrides, setGroup] = useGroupOverrides(activeWorkspaceId);
  // The rows' callbacks read the latest props, so that they stay the same objects.
  const latest = useRef(props);
  useEffect(() => {
    latest.current = props;
  });

  const workspace = tree.workspaces.find((ws) => ws.id === activeWorkspaceId);
  const chats = workspace?.chats ?? NO_CHATS;
  const minute = useMinuteClock();
  const groups = useMemo(() => groupChatsByRecency(chats, new Date(minute)), [chats, minute]);
  const opened = groups.map((group) => groupOpen(group, overrides, activeChatId));
  // Where each group's rows start in the list of the open groups' rows.
  const starts: number[] = [];
  let rowCount = 0;
  groups.forEach((group, index) => {
    starts.push(rowCount);
    if (opened[index]) rowCount += group.chats.length;
  });
  const groupsRef = useRef<HTMLDivElement>(null);
  const drawn = useDrawnRows(activeWorkspaceId, rowCount, CHAT_ROW_SIZE, { element: groupsRef });

  const startRename = (key: RenameKey, current: string) => setRenaming({ key, draft: current });
  const openChat = useCallback((id: string) => {
    latest.current.onChatSeen?.(id);
    latest.current.onSelectChat(id);
  }, []);
  const renameChat = useCallback(
    (chat: Chat) => setRenaming({ key: `chat:${chat.id}`, draft: chat.title }),
    [setRenaming],
  );
  const deleteChat = useCallback(
    (chat: Chat) => setPendingDelete({ kind: 'chat', id: chat.id, title: chat.title }),
    [],
  );
  const commitRename = () => {
    const current = renamingNow.current;
    if (!current) return;
    const text = current.draft.trim();
    setRenaming(null);
    if (!text) return;
    const [kind, id] = splitKey(current.key);
    if (kind === 'ws') props.onRenameWorkspace(id, text);
    else props.onRenameChat(id, text);
  };
  const renameKeys = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      commitRename();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      // Cleared first: the blur that follows finds nothing to commit.
      setRenaming(null);
    }
  };
  const renameField = (label: string) =>
    renaming ? (
      <input
        className="workspace-rename"
        aria-label={label}
        autoFocus
        value={renaming.draft}
        onChange={(event) => setRenaming({ ...renaming, draft: event.target.value })}
        onKeyDown={renameKeys}
        onBlur={commitRename}
      />
    ) : null;

  const confirmation = pendingDelete ? deleteConfirmation(pendingDelete) : null;

  return (
    <section className="workspace-panel" aria-label="Workspaces and chats">
      <div className="workspace-bar">
        {workspace && renaming?.key === `ws:${workspace.id}` ? (
          renameField('Workspace name')
        ) : (
          <>
            <select
              className="workspace-select"
              aria-label="Workspace"
              title={workspace?.name}
              value={activeWorkspaceId}
              onChange={(event) => props.onSelectWorkspace(event.target.value)}
            >
              {tree.workspaces.map((ws) => (
                <option key={ws.id} value={ws.id}>
                  {ws.name}
                </option>
              ))}
            </select>
            {workspace ? (
              <>
                <button
                  type="button"
                  className="icon-button"
                  aria-label="Rename workspace"
                  title="Rename workspace"
                  onClick={() => startRename(`ws:${workspace.id}`, workspace.name)}
                >
                  <Icon name="edit" size={14} />
                </button>
                <button
                  type="button"
                  className="icon-button"
                  aria-label={`Delete workspace ${workspace.name}`}
                  title="Delete workspace"
                  onClick={() =>
                    setPendingDelete({
                      kind: 'workspace',
                      id: workspace.id,
                      name: workspace.name,
                      chatCount: workspace.chats.length,
                    })
                  }
                >
                  <Icon name="trash" size={14} />
                </button>
              </>
            ) : null}
            <button
              type="button"
              className="icon-button"
              aria-label="New workspace"
              title="New workspace"
              onClick={props.onCreateWorkspace}
            >
              <Icon name="plus" size={14} />
            </button>
          </>
        )}
      </div>

      <div ref={groupsRef} className="chat-groups">
        {groups.map((group, index) => {
          const open = opened[index];
          const start = starts[index];
          return (
            <div key={group.key} className="chat-group">
              <button
                type="button"
                className="chat-group-head"
                aria-expanded={open}
                onClick={() => {
                  if (!open) drawn.growFrom(start);
                  setGroup(group.key, !open);
                }}
              >
                <Icon name={open ? 'caret-down' : 'caret-right'} size={12} />
                <span>{group.label}</span>
                <span className="chat-group-count">{`· ${group.chats.length}`}</span>
              </button>
              {open ? (
                <ul {...drawnRowsProps(CHAT_ROW_SIZE, 'chat-list')}>
                  {drawnSlice(group.chats, drawn, start).map((chat) => (
                    <ChatRow
                      key={chat.id}
                      chat={chat}
                      active={chat.id === activeChatId}
                      mark={rowMark(props, chat.id)}
                      renameField={renaming?.key === `chat:${chat.id}` ? renameField('Chat title') : null}
                      onOpen={openChat}
                      onRename={renameChat}
                      onDelete={deleteChat}
                    />
                  ))}
                </ul>
              ) : null}
            </div>
          );
        })}
      </div>

      <button type="button" className="btn btn-ghost new-chat" onClick={props.onCreateChat}>
        + New chat
      </button>

      <ConfirmDialog
        open={confirmation !== null}
        title={confirmation?.title ?? ''}
        message={confirmation?.message ?? ''}
        confirmLabel="Delete"
        cancelLabel="Cancel"
        tone="danger"
        onConfirm={() => {
          if (!pendingDelete || !confirmation) return;
          if (pendingDelete.kind === 'chat') props.onDeleteChat(pendingDelete.id);
          else props.onDeleteWorkspace(pendingDelete.id);
          toast?.push({ variant: 'success', text: confirmation.toast });
        }}
        onClose={() => setPendingDelete(null)}
      />
    </section>
  );
});

function splitKey(key: RenameKey): ['ws' | 'chat', string] {
  const at = key.indexOf(':');
  return [key.slice(0, at) as 'ws' | 'chat', key.slice(at + 1)];
}

function rowMark(props: WorkspacePanelProps, id: string): 'generating' | 'new activity' | null {
  if (props.isChatStreaming?.(id)) return 'generating';
  if (props.hasChatNewActivity?.(id)) return 'new activity';
  return null;
}
