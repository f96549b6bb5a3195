import { describe, expect, it } from 'vitest';
import type { ChatTurn } from '../../api';
import {
  buildChatRequest,
  endUnfinishedTurn,
  regenerateCut,
  sendDisabledReason,
  signInBlocksSend,
  userTurn,
  type RequestBasis,
  type RequestPart,
} from './sendPipeline';

const BARE: RequestBasis = {
  chatId: 'c1',
  skillIds: [],
  agentIds: [],
  connectorIds: [],
  offeredSystemIds: [],
  buildMode: false,
  webSearch: false,
};
const FULL: RequestBasis = {
  chatId: 'c1',
  skillIds: ['k1'],
  agentIds: ['a1'],
  connectorIds: ['conn-x'],
  offeredSystemIds: ['QAS', 'DEV'],
  model: 'gpt-4o',
  buildMode: true,
  projectId: 'proj-1',
  webSearch: true,
};
const M = [{ role: 'user' as const, content: 'hi' }];

describe('buildChatRequest', () => {
  it.each([
    [
      'a bare send',
      BARE,
      { messages: M, planMode: false },
      {
        messages: M,
        attachments: [],
        connectorIds: [],
        chatId: 'c1',
        buildMode: false,
        planMode: false,
        webSearch: false,
      },
    ],
    [
      'a send with everything attached',
      FULL,
      {
        messages: M,
        planMode: true,
        attachments: [{ id: 'att-1', name: 'a.png', text: 'ocr', size: 3, ocrPending: false }],
      },
      {
        messages: M,
        skillIds: ['k1'],
        agentIds: ['a1'],
        model: 'gpt-4o',
        attachments: [{ id: 'att-1', name: 'a.png', text: 'ocr' }],
        systemIds: ['QAS', 'DEV'],
        connectorIds: ['conn-x'],
        chatId: 'c1',
        buildMode: true,
        projectId: 'proj-1',
        planMode: true,
        webSearch: true,
      },
    ],
    [
      'build mode without a project',
      { ...BARE, buildMode: true },
      { messages: M, planMode: false },
      { buildMode: false },
    ],
    [
      'an accepted skill invitation',
      FULL,
      { messages: M, planMode: false, skillIds: ['k1', 'health'] },
      { skillIds: ['k1', 'health'], agentIds: ['a1'], planMode: false, attachments: [] },
    ],
    ['a dismissed invitation', BARE, { messages: M, planMode: false, skipAutoAttach: true }, { skipAutoAttach: true }],
  ] as [string, RequestBasis, RequestPart, object][])('%s', (_name, basis, part, expected) => {
    const request = buildChatRequest(basis, part);
    expect(request).toMatchObject(expected);
    for (const never of ['agentId', 'scope', 'autoSkill']) expect(request).not.toHaveProperty(never);
    if (!part.skipAutoAttach) expect(request).not.toHaveProperty('skipAutoAttach');
    if (basis === BARE) {
      for (const absent of ['skillIds', 'agentIds', 'model', 'systemIds', 'projectId'])
        expect(request).not.toHaveProperty(absent);
    }
  });
});

describe('sendDisabledReason', () => {
  const plan: ChatTurn = { id: 'p', role: 'assistant', content: 'x', plan: { text: 'x', status: 'pending' } };
  it.each([
    [
      'no provider beats everything',
      { providerConfigured: false, draft: '', attachments: [{ ocrPending: true }], turns: [plan] },
      'Configure your LLM provider in Settings to chat',
    ],
    [
      'text still being extracted',
      { providerConfigured: true, draft: 'x', attachments: [{ ocrPending: true }], turns: [plan] },
      'Waiting for attachment text extraction…',
    ],
    [
      'a plan waiting',
      { providerConfigured: true, draft: 'x', attachments: [], turns: [plan] },
      'Approve or cancel the proposed plan to continue',
    ],
    ['only spaces', { providerConfigured: true, draft: '  ', attachments: [], turns: [] }, 'Type a message'],
    ['an attachment without text', { providerConfigured: true, draft: '', attachments: [{}], turns: [] }, ''],
  ])('%s', (_name, state, reason) => {
    expect(sendDisabledReason(state)).toBe(reason);
  });
});

describe('turn helpers', () => {
  const u = (id: string): ChatTurn => ({ id, role: 'user', content: id });
  const a = (id: string, extra: Partial<ChatTurn> = {}): ChatTurn => ({ id, role: 'assistant', content: id, ...extra });

  it.each([
    [
      'after a failed reply: up to the last user message',
      [u('1'), a('2'), u('3'), a('4', { error: 'x' })],
      ['1', '2', '3'],
    ],
    ['with turns after the last assistant turn', [u('1'), a('2'), u('3')], ['1']],
    ['with no assistant turn', [u('1')], null],
    ['with no user turn before it', [a('1')], null],
  ])('regenerate keeps, %s', (_name, turns, ids) => {
    expect(regenerateCut(turns)?.map((t) => t.id) ?? null).toEqual(ids);
  });

  it('ends a turn left pending, stopping its open budget pause', () => {
    const paused = a('x', { pending: true, budgetPause: { pauseId: 'p', stepsUsed: 3, status: 'pending' } });
    expect(endUnfinishedTurn(paused)).toEqual({
      ...paused,
      pending: false,
      error: 'The reply ended before it was complete.',
      budgetPause: { pauseId: 'p', stepsUsed: 3, status: 'stopped' },
    });
    const done = a('y');
    expect(endUnfinishedTurn(done)).toBe(done);
  });

  it('records attachments on the user turn by name', () => {
    expect(userTurn('see', [{ name: 'a.png' }, { name: 'b.pdf' }])).toMatchObject({
      id: expect.stringMatching(/^t-[0-9a-f]{12}$/),
      role: 'user',
      content: 'see',
      tools: [{ toolCallId: 'attach', toolName: 'attached', args: { files: ['a.png', 'b.pdf'] } }],
    });
    expect(userTurn('plain')).not.toHaveProperty('tools');
  });

  it.each([
    [
      'enabled by the engine without a started sign-in service',
      { status: 'signed-out', capabilities: { firebase: { enabled: true } } },
      false,
      false,
    ],
    [
      'enabled with the sign-in service started',
      { status: 'signed-out', capabilities: { firebase: { enabled: true } } },
      true,
      true,
    ],
    ['disabled', { status: 'signed-out', capabilities: { firebase: { enabled: false } } }, true, false],
    ['still loading', { status: 'loading' }, true, false],
  ])('sign-in gates a send when %s: %s', (_name, auth, active, blocks) => {
    expect(signInBlocksSend(auth, active)).toBe(blocks);
  });
});
