// The confirmation and the toast of deleting a chat or a workspace.

export type DeleteTarget =
  | { kind: 'chat'; id: string; title: string }
  /** `chatCount` as it was when the delete was clicked. */
  | { kind: 'workspace'; id: string; name: string; chatCount: number };

export interface DeleteConfirmation {
  title: string;
  message: string;
  toast: string;
}

export function deleteConfirmation(target: DeleteTarget): DeleteConfirmation {
  if (target.kind === 'chat') {
    return {
      title: 'Delete chat?',
      message: `Delete chat "${target.title}"? This cannot be undone.`,
      toast: `Chat "${target.title}" deleted`,
    };
  }
  const { name, chatCount } = target;
  return {
    title: 'Delete workspace?',
    message:
      chatCount > 0
        ? `Delete workspace "${name}" and its ${chatCount} ${chatCount > 1 ? 'chats' : 'chat'}? This cannot be undone.`
        : `Delete workspace "${name}"?`,
    toast: `Workspace "${name}" deleted`,
  };
}
