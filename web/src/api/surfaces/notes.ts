// Session notes the assistant keeps per chat.
import { KBError } from '../core/errors';
import { requestJSON, requestVoid, type RequestContext } from '../core/request';
import * as v from '../core/schema';
import { NoteSchema, NoteSummarySchema, type Note, type NoteSummary } from '../types/knowledge';

/** GET /api/session-notes: the list under `notes`, empty when absent. */
const NotesAnswerSchema = v.object({ notes: v.optional(v.array(NoteSummarySchema), () => []) });

export interface NotesClient {
  sessionNotes(chatId: string): Promise<NoteSummary[]>;
  sessionNote(chatId: string, name: string): Promise<Note>;
  deleteSessionNote(chatId: string, name: string): Promise<void>;
}

export function createNotesClient(ctx: RequestContext): NotesClient {
  return {
    sessionNotes: async (chatId) => {
      const spec = { path: '/api/session-notes', query: { chatId }, label: 'session notes', rule: 'status' } as const;
      return (await requestJSON(ctx, { ...spec, errorKind: KBError }, NotesAnswerSchema)).notes;
    },
    sessionNote: (chatId, name) =>
      requestJSON(
        ctx,
        {
          path: '/api/session-note',
          query: { chatId, name },
          formQuery: true,
          label: 'session note',
          rule: 'status',
          errorKind: KBError,
        },
        NoteSchema,
      ),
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
