import { act, renderHook } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Attachment, ChatTree, ChatTurn, OCRTextResult } from '../api';
import { ChatDrafts } from './model/drafts';
import { setChatList } from './model/treeOperations';
import { fakeChatClient } from './testing/fakeChatClient';
import { useChatSend, type ChatSendOptions } from './useChatSend';
import { useChatStreams } from './useChatStreams';

const tree = (turns: ChatTurn[] = []): ChatTree => ({
  workspaces: [{ id: 'w1', name: 'W', chats: [{ id: 'c1', title: 'New chat', turns }] }],
  activeWorkspaceId: 'w1',
  activeChatId: 'c1',
});

function setup(initialTurns: ChatTurn[] = [], extra: Partial<ChatSendOptions> = {}) {
  const { chat, replies } = fakeChatClient();
  const ocrAnswers: OCRTextResult[] = [];
  const client = {
    chat,
    uploadFile: vi.fn(async (file: File): Promise<Attachment> => ({
      id: `att-${file.name}`,
      name: file.name,
      ocrPending: file.name.endsWith('.png'),
    })),
    ocrAttachmentText: vi.fn(async () => ocrAnswers.shift() ?? { state: 'pending' as const }),
    resolveBudgetPause: vi.fn(async () => ({ resolved: true })),
  };
  const openSettings = vi.fn();
  const openProfile = vi.fn();
  // Replaces chat "c1" by another, as its deletion here or in another page does.
  const deleteChat = { current: () => {} };
  const hook = renderHook(() => {
    const [chatTree, setTree] = useState<ChatTree | null>(tree(initialTurns));
    const streams = useChatStreams(client, setTree, 'c1', chatTree);
    const [drafts] = useState(() => new ChatDrafts());
    const current = chatTree!.workspaces[0].chats[0];
    deleteChat.current = () =>
      setTree(
        (t) => t && { ...t, workspaces: [{ ...t.workspaces[0], chats: [{ id: 'c2', title: 'Other', turns: [] }] }] },
      );
    const setList = (field: 'skillIds' | 'agentIds') => (ids: readonly string[]) =>
      setTree((t) => (t ? setChatList(t, field, ids, 'now') : t));
    const send = useChatSend({
      client,
      chatId: 'c1',
      drafts,
      turns: current.turns,
      streams,
      skillIds: current.skillIds ?? [],
      agentIds: current.agentIds ?? [],
      connectorIds: [],
      offeredSystemIds: [],
      setActiveAgents: setList('agentIds'),
      setActiveSkills: setList('skillIds'),
      providerConfigured: true,
      autoSkillEnabled: true,
      signInRequired: false,
      buildMode: false,
      planModeAvailable: true,
      openSettings,
      openProfile,
      ...extra,
    });
    return { send, turns: current.turns, chat: current };
  });
  const now = () => hook.result.current;
  return { client, replies, ocrAnswers, openSettings, openProfile, now, unmount: hook.unmount, deleteChat };
}

type Now = ReturnType<typeof setup>['now'];

const type = async (now: () => { send: { setDraft(t: string): void } }, text: string) => {
  act(() => now().send.setDraft(text));
};

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('send', () => {
  it('appends the user turn and a pending reply, folds the events and ends ready', async () => {
    const { now, replies } = setup();
    await type(now, '  Show the company codes ');
    await act(async () => {
      void now().send.send();
    });
    expect(now().turns).toMatchObject([
      { role: 'user', content: 'Show the company codes' },
      { role: 'assistant', content: '', pending: true, tools: [] },
    ]);
    expect(now().send.draft).toBe('');
    expect(replies[0].request).toMatchObject({
      messages: [{ role: 'user', content: 'Show the company codes' }],
      planMode: false,
      attachments: [],
    });
    await act(async () => {
      replies[0].emit({ kind: 'tool_call', toolCallId: 'c1', toolName: 'GetTable', arguments: {}, step: 1 });
      replies[0].emit({ kind: 'done', text: 'T001 has 2 company codes.', steps: 2 });
      replies[0].resolve('T001 has 2 company codes.');
    });
    expect(now().turns[1]).toMatchObject({
      pending: false,
      content: 'T001 has 2 company codes.',
      tools: [{ toolCallId: 'c1' }],
    });
    expect(now().send.announcement).toBe('Reply ready.');
  });

  it("keeps the draft in the frame's store: a view made again shows it, a send clears only its chat's", async () => {
    const drafts = new ChatDrafts();
    drafts.update('c2', (d) => ({ ...d, text: 'other chat' }));
    const first = setup([], { drafts });
    await type(first.now, 'Show the plants');
    act(() => first.now().send.addAttachment({ id: 'att-1', name: 'plants.csv' }));
    first.unmount();

    const again = setup([], { drafts });
    expect(again.now().send).toMatchObject({ draft: 'Show the plants', attachments: [{ id: 'att-1' }] });
    await act(async () => {
      void again.now().send.send();
    });
    expect(again.replies[0].request.attachments).toMatchObject([{ id: 'att-1' }]);
    expect(again.now().send).toMatchObject({ draft: '', attachments: [] });
    expect(drafts.get('c2').text).toBe('other chat');
  });

  it.each([
    ['only spaces', [], '   ', {}, 'nothing'],
    [
      'a pending plan',
      [{ id: 'p', role: 'assistant', content: 'x', plan: { text: 'x', status: 'pending' } }],
      'go',
      {},
      'nothing',
    ],
    ['no provider', [], 'go', { providerConfigured: false }, 'settings'],
    ['sign-in required', [], 'go', { signInRequired: true }, 'profile'],
  ] as const)('with %s sends nothing', async (_name, turns, text, extra, opened) => {
    const { now, replies, openSettings, openProfile } = setup([...turns] as ChatTurn[], extra);
    await type(now, text);
    await act(async () => {
      await now().send.send();
    });
    expect(replies).toHaveLength(0);
    expect(now().send.draft).toBe(text);
    expect(openSettings.mock.calls).toEqual(opened === 'settings' ? [['providers']] : []);
    expect(openProfile).toHaveBeenCalledTimes(opened === 'profile' ? 1 : 0);
  });

  it('waits for attachment text before the turns appear; a second Enter or a regenerate meanwhile does nothing', async () => {
    const earlier: ChatTurn[] = [
      { id: 'u0', role: 'user', content: 'before' },
      { id: 'a0', role: 'assistant', content: 'answer' },
    ];
    const { now, replies, ocrAnswers } = setup(earlier);
    await act(async () => {
      await now().send.onPickFiles([new File(['x'], 'scan.png')]);
    });
    expect(now().send.sendDisabledReason).toBe('Waiting for attachment text extraction…');
    await type(now, 'read this');
    ocrAnswers.push({ state: 'pending' }, { state: 'pending' }, { state: 'done', text: 'scanned words' });
    await act(async () => {
      void now().send.send();
      void now().send.send();
      void now().send.regenerate();
    });
    expect(now().turns).toHaveLength(2);
    expect(replies).toHaveLength(0);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(3000);
    });
    expect(replies).toHaveLength(1);
    expect(now().turns.map((t) => t.role)).toEqual(['user', 'assistant', 'user', 'assistant']);
    expect(now().turns[2]).toMatchObject({ tools: [{ toolCallId: 'attach', args: { files: ['scan.png'] } }] });
    expect(replies[0].request.attachments).toEqual([{ id: 'att-scan.png', name: 'scan.png', text: 'scanned words' }]);
    expect(replies[0].request.messages.map((m) => m.content)).toEqual(['before', 'answer', 'read this']);
    expect(now().send.attachments).toEqual([]);
  });

  it.each([
    ['nothing', async () => {}, '', ['scan.png']],
    [
      'text typed behind the sent text',
      (now: Now) => type(now, 'read this\nand this too'),
      'and this too',
      ['scan.png'],
    ],
    ['the text typed over', (now: Now) => type(now, 'another question'), 'another question', ['scan.png']],
    [
      'a file attached',
      async (now: Now) => {
        await act(async () => {
          await now().send.onPickFiles([new File(['y'], 'notes.txt')]);
        });
      },
      '',
      ['scan.png', 'notes.txt'],
    ],
  ] as const)(
    'a send waiting for attachment text clears only what it sent, with %s meanwhile',
    async (_what, meanwhile, draftAfter, namesSeen) => {
      const { now, replies, ocrAnswers } = setup();
      await act(async () => {
        await now().send.onPickFiles([new File(['x'], 'scan.png')]);
      });
      await type(now, 'read this');
      await act(async () => {
        void now().send.send();
      });
      await meanwhile(now);
      expect(now().send.attachments.map((a) => a.name)).toEqual(namesSeen);
      // The extraction ends: for the send's wait and for the list's own.
      for (let i = 0; i < 4; i++) ocrAnswers.push({ state: 'done', text: 'scanned words' });
      await act(async () => {
        await vi.advanceTimersByTimeAsync(3000);
      });
      expect(replies).toHaveLength(1);
      expect(replies[0].request.messages.map((m) => m.content)).toEqual(['read this']);
      expect((replies[0].request.attachments ?? []).map((a) => a.name)).toEqual(['scan.png']);
      expect(now().send.draft).toBe(draftAfter);
      expect(now().send.attachments.map((a) => a.name)).toEqual(namesSeen.filter((name) => name !== 'scan.png'));
    },
  );

  it('Enter while a file uploads sends it along once it is there', async () => {
    const { now, replies, client } = setup();
    let uploaded!: (attachment: Attachment) => void;
    client.uploadFile.mockImplementationOnce(() => new Promise<Attachment>((resolve) => (uploaded = resolve)));
    await type(now, 'read this');
    await act(async () => {
      void now().send.onPickFiles([new File(['x'], 'notes.txt')]);
      void now().send.send();
    });
    expect(replies).toHaveLength(0);
    await act(async () => {
      uploaded({ id: 'att-notes', name: 'notes.txt', text: 'words' });
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(replies).toHaveLength(1);
    expect((replies[0].request.attachments ?? []).map((a) => a.name)).toEqual(['notes.txt']);
    expect(now().send.attachments).toEqual([]);
  });

  it('a send waiting for attachment text sends nothing once its chat was deleted', async () => {
    const { now, replies, ocrAnswers, deleteChat } = setup();
    await act(async () => {
      await now().send.onPickFiles([new File(['x'], 'scan.png')]);
    });
    await type(now, 'read this');
    let sending!: Promise<void>;
    await act(async () => {
      sending = now().send.send();
    });
    act(() => deleteChat.current());
    for (let i = 0; i < 4; i++) ocrAnswers.push({ state: 'done', text: 'scanned words' });
    await act(async () => {
      await vi.advanceTimersByTimeAsync(3000);
      await sending;
    });
    expect(replies).toHaveLength(0);
    expect(now().chat.id).toBe('c2');
  });

  it.each([
    ['a stop', 'stop', { pending: false, stopped: true, content: 'partial' }, 'Stopped.'],
    ['a failure', 'fail', { pending: false, error: 'chat: 502', content: 'partial' }, ''],
    ['a stream without an ending', 'end', { pending: false, error: 'The reply ended before it was complete.' }, ''],
  ] as const)('after %s leaves no pending turn', async (_name, how, expected, announcement) => {
    const { now, replies } = setup();
    await type(now, 'go');
    let running!: Promise<void>;
    await act(async () => {
      running = now().send.send();
    });
    await act(async () => {
      replies[0].emit({ kind: 'assistant', text: 'partial', step: 1 });
      if (how === 'stop') replies[0].reject(new DOMException('Aborted', 'AbortError'));
      if (how === 'fail') replies[0].reject(new Error('chat: 502'));
      if (how === 'end') replies[0].resolve();
      await running;
    });
    expect(now().turns[1]).toMatchObject(expected);
    expect(now().send.announcement).toBe(announcement);
    expect(now().send.sendingGuard.current).toBe(false);
  });
});

describe('follow-up actions', () => {
  const history: ChatTurn[] = [
    { id: 'u1', role: 'user', content: 'check jobs' },
    { id: 'a1', role: 'assistant', content: 'plan text', plan: { text: 'plan text', status: 'pending' } },
  ];

  it('approving a plan sends the approved text without plan mode and clears the plan', async () => {
    const { now, replies } = setup(history);
    act(() => now().send.setPlanMode(true));
    await act(async () => {
      void now().send.approvePlan('a1', 'edited plan');
    });
    expect(now().send.planMode).toBe(false);
    expect(now().turns[1]).not.toHaveProperty('plan');
    expect(now().turns[2].content).toBe('Approved plan:\n\nedited plan\n\nProceed with these steps.');
    expect(replies[0].request).toMatchObject({ planMode: false, attachments: [] });
    expect(replies[0].request.messages.map((m) => m.role)).toEqual(['user', 'assistant', 'user']);
  });

  it('cancelling a plan stops it and sends nothing', () => {
    const { now, replies } = setup(history);
    act(() => now().send.cancelPlan('a1'));
    expect(now().turns[1]).toMatchObject({ stopped: true });
    expect(now().turns[1]).not.toHaveProperty('plan');
    expect(now().send.announcement).toBe('Plan cancelled.');
    expect(replies).toHaveLength(0);
  });

  const invited: ChatTurn[] = [
    { id: 'u1', role: 'user', content: 'check jobs' },
    { id: 'i1', role: 'assistant', content: '', invite: { proposals: [], status: 'pending' } },
  ];
  const proposal = { kind: 'skill' as const, id: 'health', title: 'Health', icon: 'h' };

  it.each([
    [
      'accepting attaches the skill once and names it',
      (s: ReturnType<typeof useChatSend>) => s.acceptInvite('i1', proposal),
      { skillIds: ['health'] },
      ['health'],
    ],
    [
      'dismissing resends without attaching',
      (s: ReturnType<typeof useChatSend>) => s.dismissInvite('i1'),
      { skipAutoAttach: true },
      undefined,
    ],
  ])('%s', async (_name, answer, request, stored) => {
    const { now, replies } = setup(invited);
    await act(async () => {
      void answer(now().send);
    });
    expect(now().turns.map((t) => t.id)).toEqual(['u1', expect.stringMatching(/^t-/)]);
    expect(replies[0].request).toMatchObject({
      ...request,
      planMode: false,
      attachments: [],
      messages: [{ role: 'user', content: 'check jobs' }],
    });
    expect(now().chat.skillIds).toEqual(stored);
  });

  it('regenerate reruns the last user message and drops what followed', async () => {
    const { now, replies } = setup([
      { id: 'u1', role: 'user', content: 'one' },
      { id: 'a1', role: 'assistant', content: 'first' },
      { id: 'u2', role: 'user', content: 'two' },
      { id: 'a2', role: 'assistant', content: '', error: 'boom' },
    ]);
    await act(async () => {
      void now().send.regenerate();
    });
    expect(now().turns.map((t) => t.id)).toEqual(['u1', 'a1', 'u2', expect.stringMatching(/^t-/)]);
    expect(replies[0].request.messages.map((m) => m.content)).toEqual(['one', 'first', 'two']);
  });

  it.each<[string, string, () => Promise<unknown>, string[]]>([
    ['takes', 'continued', async () => ({ resolved: true }), []],
    [
      'refuses',
      'pending',
      async () => {
        throw new Error('resolve budget pause: 404');
      },
      ['Budget answer not sent: resolve budget pause: 404'],
    ],
    [
      'never gets',
      'pending',
      async () => {
        throw new TypeError('Failed to fetch');
      },
      ['Budget answer not sent: Failed to fetch'],
    ],
  ])(
    'a budget answer the engine %s leaves the card %s, and a failure is told',
    async (_how, status, answer, toasts) => {
      const paused: ChatTurn = {
        id: 'a1',
        role: 'assistant',
        content: '',
        pending: true,
        budgetPause: { pauseId: 'p1', stepsUsed: 5, status: 'pending' },
      };
      const push = vi.fn();
      const { now, client } = setup([paused], { toast: { push } });
      client.resolveBudgetPause.mockImplementationOnce(answer as () => Promise<{ resolved: boolean }>);
      await act(async () => {
        now().send.resolveBudgetPause('a1', 'p1', true);
        await vi.advanceTimersByTimeAsync(0);
      });
      expect(now().turns[0].budgetPause?.status).toBe(status);
      expect(push.mock.calls.map(([toast]) => (toast as { text: string }).text)).toEqual(toasts);
    },
  );

  it('answers a budget pause once and tells the engine', async () => {
    const paused: ChatTurn = {
      id: 'a1',
      role: 'assistant',
      content: '',
      pending: true,
      budgetPause: { pauseId: 'p1', stepsUsed: 5, status: 'pending' },
    };
    const { now, client } = setup([paused]);
    act(() => now().send.resolveBudgetPause('a1', 'p1', true));
    act(() => now().send.resolveBudgetPause('a1', 'p1', false));
    expect(now().turns[0].budgetPause?.status).toBe('continued');
    expect(now().send.announcement).toBe('Continuing…');
    expect(client.resolveBudgetPause.mock.calls).toEqual([['p1', true]]);
  });
});
