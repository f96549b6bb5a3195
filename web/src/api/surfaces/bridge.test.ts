import { describe } from 'vitest';
import { TransportError } from '../core/errors';
import { jsonResponse, networkFailure, textResponse, scriptedSurfaces } from '../testing/recordingFetch';
import * as table from '../testing/surfaceTables';
import { createBridgeClient, type BridgeClient } from './bridge';
import { CONNECT_TRANSPORT_MESSAGE, RESOLVE_TRANSPORT_MESSAGE, createBridgeLaterClient } from './bridgeLater';

const client = scriptedSurfaces((ctx): BridgeClient => ({
  ...createBridgeClient(ctx),
  ...createBridgeLaterClient(ctx),
}));

describe('BridgeClient requests', () => {
  const rows: table.RequestRow<BridgeClient>[] = [
    { name: 'getState', call: (c) => c.getState(), method: 'GET', url: '/api/state' },
    { name: 'getPersonas', call: (c) => c.getPersonas(), method: 'GET', url: '/api/personas' },
    { name: 'getTools', call: (c) => c.getTools('S4D 100'), method: 'GET', url: '/api/tools?scope=S4D%20100' },
    {
      name: 'call',
      call: (c) =>
        c.call({ requestId: 'req-0123456789ab', scope: 'sap', tool: 'GetTable', arguments: { name: 'T001' } }),
      method: 'POST',
      url: '/api/request',
      body: { requestId: 'req-0123456789ab', scope: 'sap', tool: 'GetTable', arguments: { name: 'T001' } },
    },
    { name: 'shutdown', call: (c) => c.shutdown(), method: 'POST', url: '/api/shutdown' },
    {
      name: 'setPersona',
      call: (c) => c.setPersona('architect'),
      method: 'POST',
      url: '/api/persona',
      body: { personaId: 'architect' },
    },
    { name: 'getSystems', call: (c) => c.getSystems(), method: 'GET', url: '/api/systems' },
    {
      name: 'connectSystem without options',
      call: (c) => c.connectSystem(),
      method: 'POST',
      url: '/api/systems/connect',
      body: {},
    },
    {
      name: 'connectSystem with a run id',
      call: (c) => c.connectSystem({ clientCertPIN: undefined, runId: 'run-1' }),
      method: 'POST',
      url: '/api/systems/connect',
      body: { runId: 'run-1' },
    },
    {
      name: 'connectDiscoveredSystem',
      call: (c) => c.connectDiscoveredSystem({ sid: 'S4D', user: 'DEV', client: '100', router: undefined }),
      method: 'POST',
      url: '/api/systems/connect-discovered',
      body: { sid: 'S4D', user: 'DEV', client: '100' },
    },
    {
      name: 'resolveSystemURL',
      call: (c) => c.resolveSystemURL({ host: 's4d.example.com', sysnr: '00', runId: 'run-2' }),
      method: 'POST',
      url: '/api/systems/resolve-url',
      body: { host: 's4d.example.com', sysnr: '00', runId: 'run-2' },
    },
    { name: 'getSystemsStatus', call: (c) => c.getSystemsStatus(), method: 'GET', url: '/api/systems/status' },
    {
      name: 'zadtTovStatus',
      call: (c) => c.zadtTovStatus('sys-1'),
      method: 'POST',
      url: '/api/systems/zadt-tov/status',
      body: { systemId: 'sys-1' },
    },
    {
      name: 'installZadtTov',
      call: (c) => c.installZadtTov({ systemId: 'sys-1', package: '$ZADT_TOV' }),
      method: 'POST',
      url: '/api/systems/zadt-tov/install',
      body: { systemId: 'sys-1', package: '$ZADT_TOV' },
    },
  ];

  table.itSendsEach(client, rows);
});

describe('BridgeClient failures', () => {
  const rows: table.FailureRow<BridgeClient>[] = [
    {
      name: 'getState on 500',
      call: (c) => c.getState(),
      answer: jsonResponse({ error: 'x' }, 500),
      kind: Error,
      message: 'state: 500',
    },
    {
      name: 'getPersonas on 503',
      call: (c) => c.getPersonas(),
      answer: textResponse('', 503),
      kind: Error,
      message: 'personas: 503',
    },
    {
      name: 'getTools on 404',
      call: (c) => c.getTools('sap'),
      answer: textResponse('', 404),
      kind: Error,
      message: 'tools: 404',
    },
    {
      name: 'setPersona with an engine message',
      call: (c) => c.setPersona('nobody'),
      answer: jsonResponse({ error: 'unknown persona' }, 400),
      kind: Error,
      message: 'unknown persona',
    },
    {
      name: 'setPersona with an empty engine message',
      call: (c) => c.setPersona('nobody'),
      answer: jsonResponse({ error: '' }, 400),
      kind: Error,
      message: '',
    },
    {
      name: 'setPersona with an HTML body',
      call: (c) => c.setPersona('nobody'),
      answer: textResponse('<html>bad gateway</html>', 502),
      kind: Error,
      message: 'switch persona: 502',
    },
    {
      name: 'getSystems on 500',
      call: (c) => c.getSystems(),
      answer: textResponse('', 500),
      kind: Error,
      message: 'systems: 500',
    },
    {
      name: 'getSystemsStatus on 502',
      call: (c) => c.getSystemsStatus(),
      answer: textResponse('', 502),
      kind: Error,
      message: 'systems status: 502',
    },
    {
      name: 'zadtTovStatus with the engine down',
      call: (c) => c.zadtTovStatus('sys-1'),
      answer: networkFailure,
      kind: TransportError,
      message: 'zadt-tov status: could not reach the local Quarn service',
    },
    {
      name: 'zadtTovStatus with an engine message',
      call: (c) => c.zadtTovStatus('sys-1'),
      answer: jsonResponse({ error: 'system not connected' }, 409),
      kind: Error,
      message: 'system not connected',
    },
    {
      name: 'installZadtTov with the engine down',
      call: (c) => c.installZadtTov({ systemId: 'sys-1' }),
      answer: networkFailure,
      kind: TransportError,
      message: 'zadt-tov install: could not reach the local Quarn service',
    },
    {
      name: 'installZadtTov without an engine message',
      call: (c) => c.installZadtTov({ systemId: 'sys-1' }),
      answer: textResponse('denied', 403),
      kind: Error,
      message: 'zadt-tov install: 403',
    },
  ];

  table.itFailsEach(client, rows);

  table.itLetsNetworkFailuresThrough(client, [
    ['getState', (c) => c.getState()],
    ['call', (c) => c.call({ requestId: 'req-0123456789ab', scope: 'sap', tool: 'Ping' })],
    ['getSystemsStatus', (c) => c.getSystemsStatus()],
  ]);
});

describe('BridgeClient tolerant answers', () => {
  const callReq = { requestId: 'req-0123456789ab', scope: 'sap', tool: 'Ping' };
  const rows: table.AnswerRow<BridgeClient>[] = [
    { name: 'getPersonas without personas', call: (c) => c.getPersonas(), answer: jsonResponse({}), result: [] },
    {
      name: 'call answered 503 with an empty body',
      call: (c) => c.call(callReq),
      answer: textResponse('', 503),
      result: { ok: false, error: 'engine unavailable' },
    },
    {
      name: 'call answered 503 with its own error',
      call: (c) => c.call(callReq),
      answer: jsonResponse({ error: 'tov handshake failed' }, 503),
      result: { ok: false, error: 'tov handshake failed' },
    },
    {
      name: 'call denied with 403',
      call: (c) => c.call(callReq),
      answer: jsonResponse(
        { denial: { RequestID: 'req-1', Scope: 'sap', Tool: 'GetTable', Reason: 'not-whitelisted', Detail: 'write' } },
        403,
      ),
      result: {
        ok: false,
        denial: { RequestID: 'req-1', Scope: 'sap', Tool: 'GetTable', Reason: 'not-whitelisted', Detail: 'write' },
      },
    },
    {
      name: 'call with a denial of the wrong shape',
      call: (c) => c.call(callReq),
      answer: jsonResponse({ ok: true, denial: { Reason: 'not-whitelisted' } }),
      result: { ok: true, denial: undefined },
    },
    {
      name: 'call answered with a body that is not JSON',
      call: (c) => c.call(callReq),
      answer: textResponse('oops', 500),
      result: { ok: false },
    },
    {
      name: 'getSystems with a notice that is not a string',
      call: (c) => c.getSystems(),
      answer: jsonResponse({ systems: [{ sid: 'S4D' }], notice: 42 }),
      result: { systems: [{ sid: 'S4D' }] },
    },
    {
      name: 'getSystems with nothing found',
      call: (c) => c.getSystems(),
      answer: jsonResponse({ notice: 'No SAP GUI landscape found' }),
      result: { systems: [], notice: 'No SAP GUI landscape found' },
    },
    {
      name: 'connectSystem refused with 500',
      call: (c) => c.connectSystem(),
      answer: jsonResponse({ error: 'auth rejected', diagClass: 'auth-rejected-401', iterations: 2 }, 500),
      result: { ok: false, error: 'auth rejected', diagClass: 'auth-rejected-401', iterations: 2 },
    },
    {
      name: 'connectSystem answered with HTML',
      call: (c) => c.connectSystem(),
      answer: textResponse('<html></html>', 200),
      result: { ok: false },
    },
    {
      name: 'connectSystem with the engine down',
      call: (c) => c.connectSystem(),
      answer: networkFailure,
      result: { ok: false, transport: true, error: CONNECT_TRANSPORT_MESSAGE },
    },
    {
      name: 'connectDiscoveredSystem answered 409',
      call: (c) => c.connectDiscoveredSystem({ sid: 'GRP' }),
      answer: jsonResponse({ error: 'no address can be derived' }, 409),
      result: { ok: false, error: 'no address can be derived' },
    },
    {
      name: 'connectDiscoveredSystem with the engine down',
      call: (c) => c.connectDiscoveredSystem({ sid: 'S4D' }),
      answer: networkFailure,
      result: { ok: false, transport: true, error: CONNECT_TRANSPORT_MESSAGE },
    },
    {
      name: 'resolveSystemURL with the engine down keeps the typed address',
      call: (c) => c.resolveSystemURL({ url: 'https://s4d.example.com:44300' }),
      answer: networkFailure,
      result: {
        ok: false,
        resolvedUrl: 'https://s4d.example.com:44300',
        validated: false,
        resolution: 'operator',
        error: RESOLVE_TRANSPORT_MESSAGE,
      },
    },
    {
      name: 'resolveSystemURL with the engine down and no typed address',
      call: (c) => c.resolveSystemURL({ host: 's4d', sysnr: '00' }),
      answer: networkFailure,
      result: {
        ok: false,
        resolvedUrl: '',
        validated: false,
        resolution: 'operator',
        error: RESOLVE_TRANSPORT_MESSAGE,
      },
    },
    {
      name: 'resolveSystemURL validated',
      call: (c) => c.resolveSystemURL({ host: 's4d', sysnr: '00' }),
      answer: jsonResponse({ ok: true, resolvedUrl: 'https://s4d:44300', validated: true, resolution: 'well-known' }),
      result: { ok: true, resolvedUrl: 'https://s4d:44300', validated: true, resolution: 'well-known' },
    },
    { name: 'getSystemsStatus with null', call: (c) => c.getSystemsStatus(), answer: jsonResponse(null), result: [] },
    {
      name: 'getSystemsStatus with an object',
      call: (c) => c.getSystemsStatus(),
      answer: jsonResponse({ a: 1 }),
      result: [],
    },
    { name: 'getSystemsStatus with text', call: (c) => c.getSystemsStatus(), answer: textResponse('up'), result: [] },
    {
      name: 'getSystemsStatus with rows',
      call: (c) => c.getSystemsStatus(),
      answer: jsonResponse([{ systemId: 'sys-1', connected: true }]),
      result: [{ systemId: 'sys-1', connected: true }],
    },
    { name: 'shutdown answered 500', call: (c) => c.shutdown(), answer: textResponse('', 500), result: undefined },
  ];

  table.itAnswersEach(client, rows);
});
