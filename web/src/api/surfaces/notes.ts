// Session notes the assistant keeps per chat.
import { KBError } from '../core/errors';
import { requestJSON, requestVoid, type RequestContext } from '../core/request';
import type { Note, NoteSummary } from '../types/knowledge';

export interface NotesClient {
  sessionNotes(chatId: string): Promise<NoteSummary[]>;
  sessionNote(chatId: string, name: string): Promise<Note>;
  deleteSessionNote(chatId: string, name: string): Promise<void>;
}

export function createNotesClient(ctx: RequestContext): NotesClient {
  return {
    sessionNotes: async (chatId) => {
      const body = await requestJSON<{ notes?: NoteSummary[] }>(ctx, {
        path: '/api/session-notes',
        query: { chatId },
        label: 'session notes',
        rule: 'status',
        errorKind: KBError,
      });
      return body.notes ?? [];
    },
    sessionNote: (chatId, name) =>
      requestJSON(ctx, {
        path: '/api/session-note',
        query: { chatId, name },
        formQuery: true,
        label: 'session note',
        rule: 'status',
        errorKind: KBError,
      }),
    deleteSessionNote: (chatId, name) =>
      requestVoid(ctx, {
        method: 'DELETE',
        path: '/api/session-note',
        query: { chatId, name },
        formQuery: true,
        label: 'delete session note',
        rule: 'status',
        errorKind: KBError,
      }),
  };
}
