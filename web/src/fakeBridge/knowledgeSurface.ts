// Knowledge base, document library, session notes, Mind and the learned profile of
// the demo engine. The knowledge base, the notes, the document library and the Mind are complete;
// the profile answers valid empty records.
import type { DocLibClient } from '../api/surfaces/docLib';
import type { KBClient } from '../api/surfaces/kb';
import type { MindClient } from '../api/surfaces/mind';
import type { NotesClient } from '../api/surfaces/notes';
import type { UserMindClient } from '../api/surfaces/userMind';
import { MindError } from '../api/core/errors';
import type { KBEntity, KBQueryRequest, KBState } from '../api/types/knowledge';
import type { UserMindProfileResponse } from '../api/types/mind';
import { BUILTIN_LIBRARY } from './builtinLibrary';
import { BUILTIN_NOTE_SUMMARIES, BUILTIN_NOTES, deleteNoteForPage, notDeleted } from './builtinNotes';
import { BASELINE_TWIN_DOCS, BASELINE_TWIN_ENTITIES, TWIN_LAST_RUN } from './builtinData';
import { copy } from './copy';
import { DEMO_MIND_DETAILS, DEMO_MIND_GRAPH, DEMO_MIND_SESSIONS } from './showcase/demoMind';
import type { FakeState } from './state';

type Knowledge = KBClient & DocLibClient & NotesClient & MindClient & UserMindClient;

const AGENTS_GENERATED_AT = '2026-07-13T12:00:00Z';
const AGENT_SCOPE_ID = 'zdemo-pricing';
const SYNCED_CLIENT = '100';

/** Entity queries filter; where-used and impact name up to three other objects. */
function queryTwin(entities: readonly KBEntity[], req: KBQueryRequest): KBEntity[] {
  if (req.kind === 'entity') {
    return entities.filter(
      (e) =>
        (!req.objectType || e.objectType === req.objectType) &&
        (!req.entityType || e.type === req.entityType) &&
        (!req.table || e.table === req.table) &&
        (!req.package || e.package === req.package),
    );
  }
  if (req.kind === 'configForObject') return entities.filter((e) => e.type === 'ConfigNode');
  return entities.filter((e) => e.type === 'AbapObject' && e.id !== req.entityId).slice(0, 3);
}

function emptyProfile(): UserMindProfileResponse {
  const field = { value: '', confidence: 0, source: 'inferred' as const };
  return {
    uid: 'demo-user',
    role: { ...field },
    domain: [],
    preferences: [],
    habits: [],
    currentFocus: { ...field },
    uncertain: [],
    changelog: [],
    paused: false,
  };
}

export function createFakeKnowledge(state: FakeState): Knowledge {
  const { options, record } = state;
  const kb = options.kb ?? {};
  const mind = options.mind ?? {};
  const docList = kb.docs ?? BASELINE_TWIN_DOCS;
  const notesInUse = () => options.notes?.summaries ?? BUILTIN_NOTE_SUMMARIES;
  const docs = () => copy(docList);

  const twinEntities = kb.entities ?? BASELINE_TWIN_ENTITIES;

  const derivedKBState = (scope: string): KBState => {
    const objects = twinEntities.filter((e) => e.type === 'AbapObject').length;
    return {
      ready: true,
      scope,
      systemId: 'DEV',
      client: '100',
      lastRun: {
        ...TWIN_LAST_RUN,
        scope,
        systemId: 'DEV',
        client: '100',
        added: objects,
        updated: 0,
        deleted: 0,
        unchanged: 0,
        skipped: 0,
      },
      counts: {
        objects,
        edges: Math.max(0, objects - 1),
        config: twinEntities.filter((e) => e.type === 'ConfigNode').length,
      },
      docs: docs(),
    };
  };

  const mindCall = async <T>(answer: () => T): Promise<T> => {
    if (mind.error) throw mind.error;
    return answer();
  };

  return {
    async kbState(scope) {
      return kb.state ? copy(kb.state) : derivedKBState(scope);
    },
    // A sync answers what the twin now holds, even where kbState has a fixed answer.
    async kbSync(req) {
      if (kb.syncError) throw kb.syncError;
      record.lastKBSyncScope = req.scope;
      const state = derivedKBState(req.scope);
      const ids = req.systemIds ?? [];
      if (ids.length > 0) {
        state.systems = ids.map((systemId) => ({
          systemId,
          client: SYNCED_CLIENT,
          success: true,
          state: { ready: true, scope: req.scope, systemId, client: SYNCED_CLIENT, counts: { ...state.counts } },
        }));
      }
      return state;
    },
    async kbQuery(req) {
      return { kind: req.kind, entities: copy(queryTwin(twinEntities, req)) };
    },
    async kbDocs() {
      return docs();
    },
    async kbDoc(scope, name) {
      const kind = docList.find((d) => d.name === name)?.kind ?? 'doc';
      return {
        kind,
        name,
        content: kb.docContent ?? `# ${name}\n\nDemo documentation rendered from the ${scope} Mind.`,
      };
    },
    async kbAgents(scope) {
      return {
        scope,
        ready: true,
        generatedAt: AGENTS_GENERATED_AT,
        scopeIds: [AGENT_SCOPE_ID],
        agents: [{ scopeId: AGENT_SCOPE_ID, tools: ['GetClass', 'GrepObjects'], hasSkill: true }],
      };
    },

    async doclibList() {
      return copy([...(options.library ?? BUILTIN_LIBRARY)]);
    },
    async doclibUpload(file) {
      return {
        id: 'doc_new',
        name: file instanceof File ? file.name : 'upload',
        kind: 'text',
        bytes: file.size,
        sha256: 'new',
        chunks: 1,
        status: 'ready',
        ingestedAt: Date.now(),
      };
    },
    async doclibGet(id) {
      return copy(BUILTIN_LIBRARY.find((doc) => doc.id === id) ?? BUILTIN_LIBRARY[0]);
    },
    async doclibDelete() {},
    async doclibSearch(query) {
      return [
        {
          docId: 'doc_demo1',
          docName: 'glossary.md',
          title: 'glossary.md (1)',
          body: `…${query}…`,
          distance: 0.2,
          sourceUri: 'doclib://doc_demo1',
        },
      ];
    },
    async doclibStatus() {
      const chunks = BUILTIN_LIBRARY.reduce((sum, doc) => sum + doc.chunks, 0);
      return { available: true, backend: 'sqlite-vec', documents: BUILTIN_LIBRARY.length, chunks, staleChunks: 0 };
    },

    async sessionNotes() {
      return copy(notDeleted(notesInUse()));
    },
    async sessionNote(_chatId, name) {
      const builtin = BUILTIN_NOTES.find((note) => note.name === name);
      const content = options.notes?.content ?? builtin?.content ?? `# ${name}\n\nDemo session note.`;
      return { name, category: builtin?.category, content };
    },
    async deleteSessionNote(_chatId, name) {
      deleteNoteForPage(notesInUse(), name);
    },

    mindGraph: () => mindCall(() => copy(mind.graph ?? DEMO_MIND_GRAPH)),
    mindEntities: () => mindCall(() => copy(mind.entities ?? DEMO_MIND_GRAPH)),
    summarizeMind: (sessionId) =>
      mindCall(() => {
        record.lastMindSummarizeSession = sessionId;
        return copy(mind.summarizeResult ?? { ok: true });
      }),
    mindSessions: () => mindCall(() => copy(mind.sessions ?? [...DEMO_MIND_SESSIONS])),
    mindSessionDetail: (id) =>
      mindCall(() => {
        if (mind.sessionDetail?.id === id) return copy(mind.sessionDetail);
        const session = DEMO_MIND_SESSIONS.find((s) => s.id === id);
        if (!session) throw new MindError('session not found', 404);
        const detail = DEMO_MIND_DETAILS[id];
        return copy({ id, title: session.title, summary: detail?.summary ?? '', events: detail?.events ?? [] });
      }),
    renameMindSession: (id, title) =>
      mindCall(() => {
        record.lastMindRename = { id, title };
      }),
    deleteMindSession: (id) =>
      mindCall(() => {
        record.lastMindDelete = id;
      }),
    pinMindSession: (id) =>
      mindCall(() => {
        record.lastMindPin = id;
      }),
    unpinMindSession: (id) =>
      mindCall(() => {
        record.lastMindUnpin = id;
      }),
    clearMind: () =>
      mindCall(() => {
        record.mindCleared = true;
      }),
    mindHealth: () => mindCall(() => ({ brainWired: true, captureFailures: 0 })),

    async usermindProfile() {
      return emptyProfile();
    },
    async usermindExport() {
      return emptyProfile();
    },
    async usermindFieldPut() {},
    async usermindFieldDelete() {},
    async usermindFieldDisagree() {},
    async usermindConfirm() {},
    async usermindPause() {},
    async usermindClearAll() {},
    async usermindSync() {},
  };
}
