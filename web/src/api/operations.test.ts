// Completeness and conformance of HttpBridgeClient against the operation tables:
// every operation once, each sending the request its table row names.

import { describe, expect, it } from 'vitest';
import { HttpBridgeClient } from './client';
import * as laterSurfaces from './laterSurfaces';
import { createRecordingFetch, TEST_BASE, textResponse } from './testing/recordingFetch';
import type { OperationRow } from './operationTable/row';

const TABLE_FILES = ['bridgeProduct', 'buildRuns', 'knowledgeConnectors'];
const OPERATION_COUNT = 160;
const STREAM_OPERATIONS = [
  'subscribe',
  'streamCodingRunEvents',
  'streamCodingRun',
  'streamBuildRunEvents',
  'streamLogs',
];

function isRow(value: unknown): value is OperationRow {
  return (
    value !== null &&
    typeof value === 'object' &&
    typeof (value as OperationRow).name === 'string' &&
    typeof (value as OperationRow).call === 'function'
  );
}

// A table module may export its rows in several arrays (per surface and combined); a row counts once.
function rowsOf(module: Record<string, unknown>): OperationRow[] {
  const rows = new Set<OperationRow>();
  for (const value of Object.values(module)) {
    if (Array.isArray(value)) for (const row of value) if (isRow(row)) rows.add(row);
  }
  return [...rows];
}

const modules = import.meta.glob<Record<string, unknown>>('./operationTable/*.ts', { eager: true });
const tables = Object.entries(modules).map(([file, module]) => ({
  file: file.replace(/^.*\/|\.ts$/g, ''),
  rows: rowsOf(module),
}));
const allRows = tables.flatMap((t) => t.rows);

interface Sent {
  method: string;
  path: string;
  body: string;
}

/** A client whose fetch, socket and event source all record what they are asked for. */
function recordingClient(answer?: string) {
  const rec = createRecordingFetch();
  if (answer !== undefined) rec.otherwise(() => textResponse(answer, 200, { 'Content-Type': 'application/json' }));
  const opened: Sent[] = [];
  const pathOf = (url: string) => new URL(url).pathname;
  class RecordingSocket {
    onmessage = null;
    constructor(url: string) {
      opened.push({ method: 'GET', path: pathOf(url), body: 'none' });
    }
    close() {}
  }
  class RecordingEventSource extends EventTarget {
    onerror = null;
    constructor(url: string) {
      super();
      opened.push({ method: 'GET', path: pathOf(url), body: 'none' });
    }
    close() {}
  }
  const client = new HttpBridgeClient(
    {
      base: TEST_BASE,
      fetch: rec.fetch,
      WebSocket: RecordingSocket as unknown as typeof WebSocket,
      EventSource: RecordingEventSource as unknown as typeof EventSource,
    },
    async () => laterSurfaces,
  );
  const cached = () => rec.requests.filter((r) => r.cache !== 'no-store').map((r) => `${r.method} ${r.path}`);
  const sent = (): Sent[] => [
    ...rec.requests.map((r) => ({ method: r.method, path: r.path, body: r.bodyForm })),
    ...opened,
  ];
  return { client, sent, cached };
}

async function drive(row: OperationRow): Promise<Sent[]> {
  return (await driven(row)).sent();
}

async function driven(row: OperationRow) {
  const recording = recordingClient();
  const { client } = recording;
  const result = (() => {
    try {
      return row.call(client);
    } catch (err) {
      return err;
    }
  })();
  if (result instanceof Promise) await result.catch(() => {});
  // Let a stream's first request go out before it is ended.
  await new Promise((resolve) => setTimeout(resolve, 0));
  if (typeof result === 'function') result();
  return recording;
}

describe.each(tables)('operation table $file', ({ rows }) => {
  it('names each operation once', () => {
    const names = rows.map((r) => r.name);
    expect(names.filter((n, i) => names.indexOf(n) !== i)).toEqual([]);
  });

  it.each(rows.map((row) => [row.name, row] as const))('%s sends its request', async (_name, row) => {
    const [first] = await drive(row);
    expect(first).toEqual({ method: row.method, path: row.path, body: row.body });
  });

  // A read of an address would otherwise wait in the browser behind an unanswered write to it.
  it.each(rows.map((row) => [row.name, row] as const))('%s goes past the browser cache', async (_name, row) => {
    expect((await driven(row)).cached()).toEqual([]);
  });
});

describe('the whole client', () => {
  // A renamed or missing table file fails here instead of passing the count below unchecked.
  it('reads exactly the known operation tables', () => {
    expect(
      tables
        .filter((t) => t.rows.length > 0)
        .map((t) => t.file)
        .sort(),
    ).toEqual([...TABLE_FILES].sort());
  });

  it(`has ${OPERATION_COUNT} operations, each in exactly one table`, () => {
    const names = allRows.map((r) => r.name);
    expect(names.filter((n, i) => names.indexOf(n) !== i)).toEqual([]);
    expect(new Set(names).size).toBe(OPERATION_COUNT);
    // And no operation of the client is missing from the tables.
    const { client } = recordingClient();
    const operations = Object.keys(client).filter(
      (key) => typeof (client as unknown as Record<string, unknown>)[key] === 'function',
    );
    expect(operations.sort()).toEqual([...names].sort());
  });

  it('offers every operation of the tables as a function', () => {
    const { client } = recordingClient();
    const record = client as unknown as Record<string, unknown>;
    expect(allRows.filter((r) => typeof record[r.name] !== 'function').map((r) => r.name)).toEqual([]);
    expect(typeof client.setTokenProvider).toBe('function');
  });

  it.each(STREAM_OPERATIONS.filter((name) => allRows.some((r) => r.name === name)))(
    '%s returns its end-function at once',
    (name) => {
      const { client } = recordingClient();
      const end = allRows.find((r) => r.name === name)!.call(client);
      expect(typeof end).toBe('function');
      (end as () => void)();
    },
  );
});

// Every operation against an engine that answers 200 with something of the wrong shape: each either
// refuses the answer with an error of its label's form ("<label>: invalid answer", or the text its
// failure rule gives), or gives what a tolerant answer defaults to. None hands on a value that is
// not its type, and none fails with the platform's own error (a value read as what its type says).
const WRONG_SHAPES: [string, string, { passesAs?: unknown }][] = [
  ['null', 'null', {}],
  ['an empty record', '{}', {}],
  ['a list', '[1, "two", null]', { passesAs: [1, 'two', null] }],
  ['a number', '42', { passesAs: 42 }],
  ['a text', '"chats"', { passesAs: 'chats' }],
  [
    'wrongly typed fields',
    '{"id": 7, "name": [], "items": "x", "ok": "yes"}',
    { passesAs: { id: 7, name: [], items: 'x', ok: 'yes' } },
  ],
  ['deep nesting', '['.repeat(100_000) + ']'.repeat(100_000), {}],
];

async function outcome(row: OperationRow, answer: string): Promise<{ value?: unknown; error?: unknown }> {
  const { client } = recordingClient(answer);
  try {
    return { value: await row.call(client) };
  } catch (error) {
    return { error };
  }
}

describe('every operation against an answer of the wrong shape', () => {
  const answered = allRows.filter((row) => !STREAM_OPERATIONS.includes(row.name));
  describe.each(WRONG_SHAPES)('%s', (_shape, answer, { passesAs }) => {
    it.each(answered.map((row) => [row.name, row] as const))(
      '%s refuses it or gives its defaults',
      async (_name, row) => {
        const { value, error } = await outcome(row, answer);
        if (error !== undefined) {
          expect(error).toBeInstanceOf(Error);
          for (const platformError of [TypeError, RangeError, SyntaxError])
            expect(error).not.toBeInstanceOf(platformError);
          expect((error as Error).message).toMatch(/^[a-z][\w -]*: \S/);
        } else if (passesAs !== undefined) {
          expect(value).not.toEqual(passesAs);
        }
      },
    );
  });
});

// A wrong item inside an answer that is otherwise a record: what decides the outcome or is kept
// (a connect's `ok`, `engine` and `systemId`; a resolution's address, provenance and reach; every
// readiness check) makes the whole answer invalid, shown as the operation's failure; what is only
// shown counts as absent. The connect operations never fail: their invalid answer is a failed result.
const CONNECT_INVALID = { ok: false, error: 'connect: invalid answer' };
const RESOLVE_INVALID = {
  ok: false,
  resolvedUrl: '',
  validated: false,
  resolution: 'operator',
  error: 'resolve url: invalid answer',
};
const RESOLVED = { ok: true, resolvedUrl: 'https://s4d:44300', validated: true, resolution: 'well-known' };
const CHECK = { id: 'tov', label: 'Quarn', status: 'ready', message: 'Quarn is running.' };
const READY = { overall: 'ready', message: 'Engine ready', checks: [CHECK] };
const WRONG_ITEMS: [string, string, unknown, { gives?: unknown; fails?: string }][] = [
  ['registerFlow', '`id` a number', { id: 42 }, { fails: 'flow register: invalid answer' }],
  ['registerFlow', 'text that is not JSON', 'published', { gives: { ok: true, id: 'flow-1' } }],
  ['deleteCodingRun', '`deleted` a flag', { deleted: true }, { fails: 'coding run delete: invalid answer' }],
  ['deleteCodingRun', 'text that is not JSON', 'deleted', { gives: { deleted: 'run 1' } }],
  ['connectSystem', '`ok` a text', { ok: 'true' }, { gives: CONNECT_INVALID }],
  ['connectSystem', '`ok` null', { ok: null }, { gives: CONNECT_INVALID }],
  ['connectSystem', '`engine` a text', { ok: true, engine: 'ready' }, { gives: CONNECT_INVALID }],
  ['connectSystem', "`engine`'s state a number", { ok: true, engine: { state: 3 } }, { gives: CONNECT_INVALID }],
  ['connectSystem', 'a list', [{ ok: true }], { gives: CONNECT_INVALID }],
  ['connectSystem', 'nesting past the limit', '['.repeat(200) + ']'.repeat(200), { gives: CONNECT_INVALID }],
  ['connectSystem', 'text that is not JSON', '<html>busy</html>', { gives: { ok: false } }],
  [
    'connectSystem',
    'a shown field wrongly typed',
    { ok: false, error: 7, diagClass: [], iterations: 'x' },
    { gives: { ok: false } },
  ],
  ['connectDiscoveredSystem', '`systemId` a number', { ok: true, systemId: 12 }, { gives: CONNECT_INVALID }],
  ['connectDiscoveredSystem', '`ok` a number', { ok: 1, systemId: 'sys-1' }, { gives: CONNECT_INVALID }],
  ['connectDiscoveredSystem', 'a number', 42, { gives: CONNECT_INVALID }],
  ['resolveSystemURL', '`resolvedUrl` a number', { ...RESOLVED, resolvedUrl: 44300 }, { gives: RESOLVE_INVALID }],
  ['resolveSystemURL', '`validated` a text', { ...RESOLVED, validated: 'yes' }, { gives: RESOLVE_INVALID }],
  ['resolveSystemURL', '`resolution` a list', { ...RESOLVED, resolution: ['icf'] }, { gives: RESOLVE_INVALID }],
  ['resolveSystemURL', '`version` a number', { ...RESOLVED, version: 758 }, { gives: RESOLVE_INVALID }],
  ['resolveSystemURL', '`routerUsed` a flag', { ...RESOLVED, routerUsed: true }, { gives: RESOLVE_INVALID }],
  ['resolveSystemURL', '`reached` a text', { ok: false, reached: 'no' }, { gives: RESOLVE_INVALID }],
  ['resolveSystemURL', 'null', null, { gives: RESOLVE_INVALID }],
  [
    'resolveSystemURL',
    'a shown field wrongly typed',
    { ...RESOLVED, candidate: 1, swept: 'x', error: {} },
    { gives: RESOLVED },
  ],
  [
    'probeReadiness',
    'a check of unknown status',
    { ...READY, checks: [{ ...CHECK, status: 'fine' }] },
    { fails: 'readiness: invalid answer' },
  ],
  [
    'probeReadiness',
    'a check without its label',
    { ...READY, checks: [{ ...CHECK, label: undefined }] },
    { fails: 'readiness: invalid answer' },
  ],
  [
    'probeReadiness',
    "a check's action a number",
    { ...READY, checks: [{ ...CHECK, action: 1 }] },
    { fails: 'readiness: invalid answer' },
  ],
  ['probeReadiness', 'a check that is null', { ...READY, checks: [null] }, { fails: 'readiness: invalid answer' }],
  ['probeReadiness', '`checks` a record', { ...READY, checks: { tov: CHECK } }, { fails: 'readiness: invalid answer' }],
  ['probeReadiness', 'an unknown overall state', { ...READY, overall: 'fine' }, { fails: 'readiness: invalid answer' }],
];

describe('a wrong item inside an answer', () => {
  it.each(WRONG_ITEMS)('%s answered with %s', async (name, _item, body, { gives, fails }) => {
    const row = allRows.find((r) => r.name === name)!;
    const { value, error } = await outcome(row, typeof body === 'string' ? body : JSON.stringify(body));
    if (fails !== undefined) expect(error).toMatchObject({ message: fails });
    else expect({ value, error }).toEqual({ value: gives, error: undefined });
  });
});

// The schema library takes any object for a record, a list too; the client's schemas refuse one,
// so a list never reads as the record an empty one would give. The tolerant answers read anything
// wrong as their shown defaults (no token, no driver, no model, no runtime, a failed call).
const TOLERANT = ['call', 'listPKCS11Tokens', 'detectPKCS11Module', 'modelsInstalled', 'ollamaRuntimeState'];
describe('every operation answering a record refuses a list', () => {
  const answered = allRows.filter((row) => !STREAM_OPERATIONS.includes(row.name) && !TOLERANT.includes(row.name));
  it.each(answered.flatMap((row) => ['[]', '[{}]'].map((list) => [row.name, list, row] as const)))(
    '%s answered %s',
    async (_name, answer, row) => {
      const list = await outcome(row, answer);
      const record = await outcome(row, '{}');
      if (list.error === undefined && list.value !== undefined && !Array.isArray(list.value))
        expect(list.value).not.toEqual(record.value);
    },
  );
});
