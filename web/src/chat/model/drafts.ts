// Each chat's unsent composer draft for the program's run: the conversation view is made afresh
// for every chat, so its draft lives here, by chat id. (The chat's skills, agents, connectors and
// systems are on the chat record itself.)
import type { Attachment } from '../../api';
import { afterSent } from '../../ui/afterSent';

export interface ChatDraft {
  text: string;
  attachments: readonly Attachment[];
}

export const EMPTY_DRAFT: ChatDraft = { text: '', attachments: [] };

/**
 * The draft once a send that took `sent` from it went out: what came after stays (text typed
 * and files attached while the send waited), what was sent goes.
 */
export function afterSend(draft: ChatDraft, sent: ChatDraft): ChatDraft {
  const wasSent = (attachment: Attachment) =>
    sent.attachments.some((taken) => taken === attachment || (taken.id !== undefined && taken.id === attachment.id));
  const text = afterSent(draft.text, sent.text);
  const attachments = draft.attachments.filter((attachment) => !wasSent(attachment));
  return text === draft.text && attachments.length === draft.attachments.length ? draft : { text, attachments };
}

export class ChatDrafts {
  private readonly drafts = new Map<string, ChatDraft>();
  private readonly listeners = new Set<() => void>();

  /** The same object until the chat's draft changes. */
  get(chatId: string): ChatDraft {
    return this.drafts.get(chatId) ?? EMPTY_DRAFT;
  }

  /** Applies `change` to the chat's draft as it is now; an emptied draft is forgotten. */
  update(chatId: string, change: (draft: ChatDraft) => ChatDraft): void {
    const before = this.get(chatId);
    const after = change(before);
    if (after === before) return;
    if (after.text === '' && after.attachments.length === 0) this.drafts.delete(chatId);
    else this.drafts.set(chatId, after);
    this.notify();
  }

  /** A deleted chat's draft goes with it. */
  drop(chatId: string): void {
    if (this.drafts.delete(chatId)) this.notify();
  }

  /** Calls `listener` after every change of any draft; returns the unsubscribe. */
  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private notify(): void {
    for (const listener of this.listeners) listener();
  }
}
