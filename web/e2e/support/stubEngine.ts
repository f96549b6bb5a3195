// What the stub engine (testing/stub-engine) answers and what a test reads of it. Only the
// fixture in stubTest.ts starts one, for one test, and stops it after.
import { createServer } from 'node:net';

export type StubRoutes = Record<string, StubRoute>;

export interface StubRoute {
  status?: number;
  body?: unknown;
  sse?: unknown[];
  delay_ms?: number;
  narrate?: Record<string, string>[];
  /** "METHOD /path": answer the newest body received there instead, once there is one. */
  latest?: string;
  /** "METHOD /path": hold the answer until such a request was received (the test sends it). */
  hold_until?: string;
  /** The answer to the next request of the path, and to every later one unless it has its own. */
  then?: StubRoute;
  /** A named store: a request's body is kept when its answer goes out; one without a body reads it. */
  store?: string;
  /** Named stores given a body when the answer goes out, whatever its status (the engine's own write). */
  stores?: Record<string, unknown>;
  /** Close the connection instead of answering (after `stores`): a dropped connection. */
  drop?: boolean;
  /** For "/ws": the frames sent to each socket once it is open. */
  messages?: unknown[];
}

export interface StubEngine {
  base: string;
  /** Every request received so far, in arrival order. */
  requests(): { method: string; target: string }[];
  /** The bodies of the requests of this method and path, in arrival order. */
  bodies(method: string, target: string): string[];
  /** Sends a request of its own to the stub, e.g. to release an answer held until it comes. */
  send(method: string, path: string): Promise<void>;
  stop(): void;
}

/** A loopback port nothing listens on right now. */
export async function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => done(port));
    });
  });
}

// Documents the page reads back from the engine before it writes them again: the chat tree, whose
// copy is read before each write to take in what another page changed.
const READ_BEFORE_WRITE = ['/api/chats'];

/**
 * What makes these routes an engine that accepts a write of such a document and still answers the
 * old one: the page would take the old copy for another page's change and undo its own, so a test
 * would hang on how many writes a loaded machine let the page make. Kept: the read and every
 * accepted write share one `store`, or the read answers `latest` of the write.
 */
export function forgottenWrites(routes: StubRoutes): string[] {
  const steps = (route: StubRoute | undefined) => {
    const all: StubRoute[] = [];
    for (let step = route; step; step = step.then) all.push(step);
    return all.filter((step) => (step.status ?? 200) < 400 && !step.drop);
  };
  return READ_BEFORE_WRITE.flatMap((path) => {
    const read = routes[`GET ${path}`] ?? routes[path];
    const write = routes[`PUT ${path}`] ?? routes[path];
    if (!read || !write) return [];
    const reads = steps(read);
    if (reads.every((step) => step.latest === `PUT ${path}`)) return [];
    const store = reads[0]?.store;
    const kept = store !== undefined && [...reads, ...steps(write)].every((step) => step.store === store);
    return kept ? [] : [`${path}: an accepted PUT is not kept for the next GET (give both one "store")`];
  });
}

const STORED_AT = '2026-01-01T00:00:00.000Z';

/**
 * A chat tree as the engine stores it: one workspace holding `chats`, each whole (with its times),
 * so that a page that loads it has nothing to repair and writes only what a test changes.
 */
export function storedTree(chats: { id: string; title: string; turns: unknown[] }[]) {
  return {
    workspaces: [
      {
        id: 'ws-a',
        name: 'Workspace',
        createdAt: STORED_AT,
        updatedAt: STORED_AT,
        chats: chats.map((chat) => ({ ...chat, createdAt: STORED_AT, updatedAt: STORED_AT })),
      },
    ],
    activeWorkspaceId: 'ws-a',
    activeChatId: chats[0]?.id ?? '',
  };
}

/** A healthy engine's answers to what the frame asks at boot. */
export const HEALTHY_ENGINE: StubRoutes = {
  '/api/state': {
    body: {
      engine: { state: 'ready', personaId: 'reader', workspaceId: 'ws-1' },
      workspace: { id: 'ws-1' },
      personas: [
        {
          id: 'reader',
          displayName: 'Read',
          description: 'Inspect only',
          scopes: [],
          safetyLabel: 'read-only',
          readOnly: true,
          guardedWrite: false,
        },
      ],
    },
  },
  'POST /api/readiness/probe': {
    body: {
      overall: 'ready',
      message: 'Engine ready',
      checks: [{ id: 'tov', label: 'Quarn', status: 'ready', message: 'Quarn is running.' }],
    },
  },
  '/api/settings': { body: { providers: [], ui: { legalAcknowledgedAt: '2026-01-01T00:00:00.000Z' } } },
  '/api/feature-flags': { body: { flags: {} } },
  '/api/chats': {
    store: 'chats',
    body: {
      workspaces: [{ id: 'ws-a', name: 'Workspace', chats: [{ id: 'chat-a', title: 'New chat', turns: [] }] }],
      activeWorkspaceId: 'ws-a',
      activeChatId: 'chat-a',
    },
  },
  '/api/coding-runs': { body: [] },
  '/api/capabilities': { body: { firebase: { enabled: false } } },
};

/** A configured provider, its key masked as the engine answers it. */
export const CLOUD_PROVIDER = {
  id: 'p',
  name: 'Cloud',
  providerType: 'openai',
  baseUrl: 'https://llm.example/v1',
  apiKey: '••••',
  model: 'gpt-4o-mini',
};

// The settings with CLOUD_PROVIDER chosen, so a send passes its gates.
export const WITH_PROVIDER: StubRoutes = {
  '/api/settings': {
    body: {
      providers: [CLOUD_PROVIDER],
      activeProviderId: 'p',
      ui: { legalAcknowledgedAt: '2026-01-01T00:00:00.000Z' },
    },
  },
};
