import { describe, expect, it } from 'vitest';
import { ConnectorsError, InvoiceDeskError, KBError, MindError, ODataError } from '../core/errors';
import type { RequestContext } from '../core/request';
import { jsonResponse, networkFailure, textResponse, scriptedSurfaces } from '../testing/recordingFetch';
import { createConnectorsClient } from './connectors';
import { createDebugClient } from './debug';
import { createDebugLaterClient } from './debugLater';
import { createDocLibClient } from './docLib';
import { createInvoiceDeskClient } from './invoiceDesk';
import { createKBClient } from './kb';
import { createMindClient } from './mind';
import { createNotesClient } from './notes';
import { createODataClient } from './odata';
import { createProfileClient } from './profile';
import { createUserMindClient } from './userMind';

function surfaces(ctx: RequestContext) {
  return {
    ...createKBClient(ctx),
    ...createDocLibClient(ctx),
    ...createNotesClient(ctx),
    ...createMindClient(ctx),
    ...createUserMindClient(ctx),
    ...createConnectorsClient(ctx),
    ...createODataClient(ctx),
    ...createInvoiceDeskClient(ctx),
    ...createProfileClient(ctx),
    ...createDebugClient(ctx),
    ...createDebugLaterClient(ctx),
  };
}

type Surfaces = ReturnType<typeof surfaces>;

const setup = scriptedSurfaces(surfaces);

const html = () => textResponse('<html>Bad gateway</html>', 502);

describe('failure mapping', () => {
  it.each<[string, (c: Surfaces) => Promise<unknown>, Response, ErrorConstructor | typeof KBError, string, number]>([
    // engine message, with the area kind
    [
      'kbState',
      (c) => c.kbState('S4D'),
      jsonResponse({ error: 'no SAP connection' }, 400),
      KBError,
      'no SAP connection',
      400,
    ],
    ['kbSync, an empty error', (c) => c.kbSync({ scope: 'S4D' }), jsonResponse({ error: '' }, 500), KBError, '', 500],
    [
      'kbQuery, an HTML body',
      (c) => c.kbQuery({ scope: 'S4D', kind: 'entity' }),
      html(),
      KBError,
      'kb query: 502',
      502,
    ],
    // status label, the body unread
    ['kbDocs', (c) => c.kbDocs('S4D'), jsonResponse({ error: 'ignored' }, 500), KBError, 'kb docs: 500', 500],
    [
      'doclibUpload',
      (c) => c.doclibUpload(new Blob(['x'])),
      jsonResponse({ error: 'ignored' }, 413),
      KBError,
      'doclib upload: 413',
      413,
    ],
    ['sessionNote', (c) => c.sessionNote('chat-1', 'plan'), jsonResponse({}, 404), KBError, 'session note: 404', 404],
    [
      'deleteSessionNote',
      (c) => c.deleteSessionNote('chat-1', 'plan'),
      jsonResponse({}, 500),
      KBError,
      'delete session note: 500',
      500,
    ],
    // Mind
    [
      'mindGraph',
      (c) => c.mindGraph({}),
      jsonResponse({ error: 'mind store not present' }, 503),
      MindError,
      'mind store not present',
      503,
    ],
    ['mindSessions, a list body', (c) => c.mindSessions(), jsonResponse([], 500), MindError, 'mind sessions: 500', 500],
    [
      'renameMindSession, an empty error',
      (c) => c.renameMindSession('s-1', ''),
      jsonResponse({ error: '' }, 400),
      MindError,
      '',
      400,
    ],
    [
      'deleteMindSession, 500',
      (c) => c.deleteMindSession('s-1'),
      jsonResponse({ error: 'store locked' }, 500),
      MindError,
      'store locked',
      500,
    ],
    ['clearMind, no error field', (c) => c.clearMind(), jsonResponse({}, 503), MindError, 'clear: 503', 503],
    // connectors: a list body gives the short label
    [
      'connectorsList, a list body',
      (c) => c.connectorsList(),
      jsonResponse([], 502),
      ConnectorsError,
      'connectors: 502',
      502,
    ],
    [
      'connectorsResources, a list body',
      (c) => c.connectorsResources('jira'),
      jsonResponse([1], 500),
      ConnectorsError,
      'connectors: 500',
      500,
    ],
    [
      'connectorsResources, an object body',
      (c) => c.connectorsResources('jira'),
      jsonResponse({}, 500),
      ConnectorsError,
      'connectors resources: 500',
      500,
    ],
    [
      'connectorsFolders, an engine error',
      (c) => c.connectorsFolders('jira'),
      jsonResponse({ error: 'not a drive connector' }, 400),
      ConnectorsError,
      'not a drive connector',
      400,
    ],
    [
      'connectorsFolders, a list body',
      (c) => c.connectorsFolders('drive'),
      jsonResponse([], 400),
      ConnectorsError,
      'connectors: 400',
      400,
    ],
    [
      'connectorsTest, an empty error',
      (c) => c.connectorsTest('jira'),
      jsonResponse({ error: '' }, 500),
      ConnectorsError,
      '',
      500,
    ],
    [
      'connectorsDetail, an HTML body',
      (c) => c.connectorsDetail('jira'),
      html(),
      ConnectorsError,
      'connectors detail: 502',
      502,
    ],
    // OData
    ['odataServices, a list body', (c) => c.odataServices(), jsonResponse([], 500), ODataError, 'odata: 500', 500],
    [
      'odataDiscover, a list body',
      (c) => c.odataDiscover(),
      jsonResponse([], 502),
      ODataError,
      'odata discover: 502',
      502,
    ],
    [
      'odataDiscover, an engine error',
      (c) => c.odataDiscover(),
      jsonResponse({ error: 'no system connected' }, 502),
      ODataError,
      'no system connected',
      502,
    ],
    [
      'odataExpose',
      (c) => c.odataExpose({ services: [] }),
      jsonResponse({}, 500),
      ODataError,
      'odata expose: 500',
      500,
    ],
    // invoice desk
    [
      'registerInvoiceDeskCase',
      (c) => c.registerInvoiceDeskCase('intake-1'),
      jsonResponse({ error: 'already registered' }, 409),
      InvoiceDeskError,
      'already registered',
      409,
    ],
    [
      'runInvoiceDeskAction, an empty error',
      (c) => c.runInvoiceDeskAction({ case_id: 'c', action: 'post' }),
      jsonResponse({ error: '' }, 422),
      InvoiceDeskError,
      '',
      422,
    ],
    [
      'listInvoiceDeskCases',
      (c) => c.listInvoiceDeskCases(),
      jsonResponse({ error: 'ignored' }, 500),
      InvoiceDeskError,
      'invoice desk cases: 500',
      500,
    ],
    [
      'invoiceDeskKPIs',
      (c) => c.invoiceDeskKPIs(),
      jsonResponse({}, 503),
      InvoiceDeskError,
      'invoice desk kpis: 503',
      503,
    ],
    // plain errors, labelled by the status
    [
      'usermindProfile',
      (c) => c.usermindProfile(),
      jsonResponse({ error: 'ignored' }, 401),
      Error,
      'usermindProfile: 401',
      401,
    ],
    ['usermindSync', (c) => c.usermindSync(), jsonResponse({}, 503), Error, 'usermindSync: 503', 503],
    ['profileCapabilities', (c) => c.profileCapabilities(), jsonResponse({}, 500), Error, 'capabilities: 500', 500],
    [
      'profileSync',
      (c) => c.profileSync('tok'),
      jsonResponse({ error: 'ignored' }, 401),
      Error,
      'profileSync: 401',
      401,
    ],
    ['getLogs', (c) => c.getLogs(), jsonResponse({}, 500), Error, 'logs: 500', 500],
    ['getLoginLog', (c) => c.getLoginLog(), jsonResponse({}, 500), Error, 'login-log: 500', 500],
  ])('%s', async (_name, call, answer, kind, message, status) => {
    const { c: client } = setup(answer);
    const err = await call(client).then(
      () => undefined,
      (e: unknown) => e,
    );
    expect(err).toBeInstanceOf(kind);
    expect((err as Error).message).toBe(message);
    if (kind === Error) expect(Object.getPrototypeOf(err)).toBe(Error.prototype);
    else expect((err as KBError).status).toBe(status);
  });

  it('treats a 404 of deleteMindSession as success', async () => {
    const { c: client } = setup(jsonResponse({ error: 'unknown session' }, 404));
    await expect(client.deleteMindSession('gone')).resolves.toBeUndefined();
  });

  it('lets the network failure through unchanged', async () => {
    const { c: client } = setup(networkFailure, networkFailure);
    await expect(client.kbState('S4D')).rejects.toBeInstanceOf(TypeError);
    await expect(client.connectorsList()).rejects.toBeInstanceOf(TypeError);
  });

  it('never reports a failure of postLogs', async () => {
    const { c: client, rec } = setup(jsonResponse({ error: 'ring full' }, 500), networkFailure);
    const entry = { id: 'fe-1', ts: 1, level: 'info', src: 'frontend', msg: 'hi' } as const;
    await expect(client.postLogs([entry])).resolves.toBeUndefined();
    await expect(client.postLogs([entry])).resolves.toBeUndefined();
    await client.postLogs([]);
    expect(rec.requests).toHaveLength(2);
  });
});

describe('request forms', () => {
  it.each<[string, (c: Surfaces) => Promise<unknown>, string, unknown]>([
    // form encoding
    [
      'kbDoc',
      (c) => c.kbDoc('S4D 100', 'Module handbook'),
      '/api/kb/doc?scope=S4D+100&name=Module+handbook',
      undefined,
    ],
    [
      'deleteSessionNote',
      (c) => c.deleteSessionNote('chat 1', 'open items'),
      '/api/session-note?chatId=chat+1&name=open+items',
      undefined,
    ],
    [
      'mindGraph, zero kept',
      (c) => c.mindGraph({ focus: 'Vendor master', minWeight: 0 }),
      '/api/mind/graph?focus=Vendor+master&min_weight=0',
      undefined,
    ],
    ['mindGraph, empty', (c) => c.mindGraph({ focus: '' }), '/api/mind/graph?', undefined],
    [
      'mindGraph, every key',
      (c) => c.mindGraph({ focus: 'BKPF', hops: 2, minWeight: 0.5, limit: 40 }),
      '/api/mind/graph?focus=BKPF&hops=2&min_weight=0.5&limit=40',
      undefined,
    ],
    [
      'connectorsResources, no kind',
      (c) => c.connectorsResources('jira cloud'),
      '/api/connectors/resources?id=jira+cloud',
      undefined,
    ],
    [
      'connectorsResource',
      (c) => c.connectorsResource('jira', 'FIN 12'),
      '/api/connectors/resource?id=jira&rid=FIN+12',
      undefined,
    ],
    ['getLogs, since 0', (c) => c.getLogs({ level: 'warn', since: 0 }), '/api/logs?level=warn&since=0', undefined],
    // URL-component encoding
    ['kbState', (c) => c.kbState('S4D 100'), '/api/kb/state?scope=S4D%20100', undefined],
    ['sessionNotes', (c) => c.sessionNotes('chat 1'), '/api/session-notes?chatId=chat%201', undefined],
    [
      'summarizeMind',
      (c) => c.summarizeMind('chat 1'),
      '/api/mind/summarize?session=chat%201',
      { session: 'chat 1', turns: [] },
    ],
    [
      'listInvoiceDeskCases',
      (c) => c.listInvoiceDeskCases(['held', 'exception']),
      '/api/invoicedesk/cases?state=held%2Cexception',
      undefined,
    ],
    ['listInvoiceDeskCases, none', (c) => c.listInvoiceDeskCases([]), '/api/invoicedesk/cases', undefined],
    [
      'usermindFieldDelete',
      (c) => c.usermindFieldDelete('domain:sap fi'),
      '/api/usermind/field?field=domain%3Asap%20fi',
      undefined,
    ],
    // path segments and bodies
    ['doclibGet, preview', (c) => c.doclibGet('a/b', true), '/api/doclib/item/a%2Fb?preview=1', undefined],
    ['doclibGet', (c) => c.doclibGet('a/b'), '/api/doclib/item/a%2Fb', undefined],
    [
      'doclibSearch, no limit',
      (c) => c.doclibSearch('three-way match'),
      '/api/doclib/search',
      { query: 'three-way match' },
    ],
    [
      'registerInvoiceDeskCase, no system',
      (c) => c.registerInvoiceDeskCase('intake-1'),
      '/api/invoicedesk/register',
      { intake_case_id: 'intake-1', system_id: '' },
    ],
    [
      'connectorsNormalize',
      (c) => c.connectorsNormalize('jira', 'FIN-12'),
      '/api/connectors/normalize',
      { id: 'jira', resourceId: 'FIN-12' },
    ],
    ['usermindClearAll', (c) => c.usermindClearAll('WIPE'), '/api/usermind/all', { confirmToken: 'WIPE' }],
  ])('%s', async (_name, call, address, body) => {
    const { c: client, rec } = setup();
    // The answer is another test's matter: only the request counts here.
    await call(client).catch(() => undefined);
    expect(rec.last().url).toBe(`http://engine.test${address}`);
    expect(rec.last().body).toEqual(body);
  });

  it('sends the learned-profile operations, and only those, with the sign-in token', async () => {
    const { c: client, ctx, rec } = setup();
    ctx.setTokenProvider(async () => 'tok-1');
    const field = { field: 'role', value: 'AP clerk' };
    // The answers are another test's matter: only the requests count here.
    const sent = (request: Promise<unknown>) => request.catch(() => undefined);
    await sent(client.usermindProfile());
    await client.usermindFieldPut(field);
    await client.usermindFieldDelete('role');
    await client.usermindFieldDisagree(field);
    await client.usermindConfirm('role');
    await client.usermindPause(false);
    await client.usermindClearAll('WIPE');
    await sent(client.usermindExport());
    await client.usermindSync();
    await sent(client.profileSync('id-token'));
    await sent(client.profileCapabilities());

    const authorised = rec.requests.map((r) => r.headers.authorization);
    expect(authorised).toEqual([...Array(9).fill('Bearer tok-1'), undefined, undefined]);
    const withBody = rec.requests.filter((r) => r.bodyForm === 'json');
    expect(withBody.map((r) => r.headers['content-type'])).toEqual(Array(withBody.length).fill('application/json'));
    expect(rec.requests[8]).toMatchObject({ method: 'POST', bodyForm: 'none' });
  });
});

describe('answer conversion', () => {
  it.each<[string, (c: Surfaces) => Promise<unknown>, Response, unknown]>([
    ['kbDocs without docs', (c) => c.kbDocs('S4D'), jsonResponse({}), []],
    ['doclibSearch with a body that is not JSON', (c) => c.doclibSearch('q'), textResponse('oops'), []],
    ['sessionNotes without notes', (c) => c.sessionNotes('chat-1'), jsonResponse({}), []],
    ['mindSessions with null', (c) => c.mindSessions(), jsonResponse(null), []],
    [
      'mindGraph without lists',
      (c) => c.mindGraph({}),
      jsonResponse({ focus: 'x' }),
      { focus: 'x', nodes: [], links: [] },
    ],
    [
      'mindSessionDetail without events',
      (c) => c.mindSessionDetail('s'),
      jsonResponse({ id: 's', title: 't', summary: '' }),
      { id: 's', title: 't', summary: '', events: [] },
    ],
    [
      'summarizeMind without ok',
      (c) => c.summarizeMind('s'),
      jsonResponse({ error: 'no AI provider configured' }),
      { ok: false, error: 'no AI provider configured' },
    ],
    ['summarizeMind without ok', (c) => c.summarizeMind('s'), jsonResponse({}), { ok: false }],
    [
      'connectorsTest, a failed connection',
      (c) => c.connectorsTest('jira'),
      jsonResponse({ ok: false, reason: '401 from Jira', extra: 1 }),
      { ok: false, reason: '401 from Jira' },
    ],
    [
      'connectorsOAuthStart',
      (c) => c.connectorsOAuthStart('drive'),
      jsonResponse({ authUrl: 'https://consent', state: 's1', id: 'drive' }),
      { authUrl: 'https://consent', state: 's1' },
    ],
    ['connectorsFolders with null', (c) => c.connectorsFolders('drive'), jsonResponse(null), []],
    ['odataServices with a body that is not JSON', (c) => c.odataServices(), textResponse(''), []],
    [
      'registerInvoiceDeskCase',
      (c) => c.registerInvoiceDeskCase('i'),
      jsonResponse({ case: { caseId: 'c1', intakeCaseId: 'i', state: 'captured' } }),
      { caseId: 'c1', intakeCaseId: 'i', state: 'captured' },
    ],
    [
      'getLogs without entries',
      (c) => c.getLogs(),
      jsonResponse({ count: 0, capacity: 500, dropped: 0 }),
      { count: 0, capacity: 500, dropped: 0, entries: [] },
    ],
  ])('%s', async (_name, call, answer, expected) => {
    const { c: client } = setup(answer);
    await expect(call(client)).resolves.toEqual(expected);
  });
});
