import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChatTree, SaveChatsOptions } from '../api';
import { fakeChatClient } from './testing/fakeChatClient';
import { useChatSection } from './useChatSection';

const T = '2026-01-01T00:00:00.000Z';
const stored = (): ChatTree => ({
  workspaces: [
    {
      id: 'w1',
      name: 'W1',
      createdAt: T,
      updatedAt: T,
      chats: [
        { id: 'c1', title: 'One', turns: [], createdAt: T, updatedAt: T },
        { id: 'c2', title: 'Two', turns: [], createdAt: T, updatedAt: T },
      ],
    },
  ],
  activeWorkspaceId: 'w1',
  activeChatId: 'c1',
});

/** An engine that stores what the page writes and answers it; `setEngine` changes its copy as another page would. */
function setup(answer: () => ChatTree = stored) {
  const { chat, replies } = fakeChatClient();
  let engine: string | undefined;
  const engineBody = async () => {
    const body = engine ?? JSON.stringify(answer());
    return { body: new Blob([body]), tree: JSON.parse(body) as ChatTree };
  };
  const client = {
    chat,
    getChatsBody: vi.fn(engineBody),
    // Answers the body whatever the page knows: the write-back compares it then.
    getChatsBodyIfChanged: vi.fn(engineBody),
    saveChats: vi.fn(async (tree: ChatTree, _options?: SaveChatsOptions) => {
      engine = JSON.stringify(tree);
    }),
  };
  const setEngine = (tree: ChatTree) => {
    engine = JSON.stringify(tree);
  };
  const showChat = vi.fn();
  const hook = renderHook(() => useChatSection(client, showChat));
  const section = () => hook.result.current;
  const load = async () => {
    await act(async () => {
      section().loadChatTree();
      // The answer's body is read and parsed in a few turns of the event loop.
      for (let turn = 0; turn < 5; turn += 1) await vi.advanceTimersByTimeAsync(0);
    });
  };
  const wait = async (ms: number) => {
    await act(async () => {
      await vi.advanceTimersByTimeAsync(ms);
    });
  };
  return { client, replies, hook, section, load, wait, showChat, setEngine };
}

function setVisibility(state: DocumentVisibilityState) {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
  document.dispatchEvent(new Event('visibilitychange'));
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  Reflect.deleteProperty(document, 'visibilityState');
});

describe('chat tree write-back', () => {
  it('writes nothing for a loaded tree that needed nothing: the engine holds it', async () => {
    const answer = stored();
    const { client, section, load, wait } = setup(() => answer);
    await load();
    expect(section().chatTree).toEqual(answer);
    await wait(60_000);
    expect(client.saveChats).not.toHaveBeenCalled();
    expect(section().chatsUnsaved).toBe(false);
  });

  it('writes a loaded tree that needed repair once, 400 ms later', async () => {
    const answer = stored();
    answer.workspaces[0].chats[0].turns = [{ id: 't-1', role: 'assistant', content: 'cut', pending: true }];
    const { client, section, load, wait } = setup(() => answer);
    await load();
    expect(section().chatsUnsaved).toBe(true);
    await wait(399);
    expect(client.saveChats).not.toHaveBeenCalled();
    await wait(1);
    expect(client.saveChats).toHaveBeenCalledTimes(1);
    expect(client.saveChats.mock.lastCall?.[0].workspaces[0].chats[0].turns[0]).toMatchObject({ stopped: true });
    expect(section().chatsUnsaved).toBe(false);
  });

  it('starts no timer for operations that change nothing', async () => {
    const { client, section, load, wait } = setup();
    await load();
    act(() => section().renameChat('c1', 'Changed'));
    await wait(400);
    act(() => {
      section().selectChat('c1');
      section().setActiveSkills([]);
      section().selectWorkspace('nope');
    });
    await wait(1000);
    expect(client.saveChats).toHaveBeenCalledTimes(1);
  });

  it('writes once per quiet period while a reply streams', async () => {
    const { client, section, load, wait } = setup();
    await load();
    act(() => section().renameChat('c1', 'Changed'));
    await wait(400);
    const setTurns = section().streams.setTurnsFor('c2');
    for (let i = 0; i < 5; i += 1) {
      act(() => setTurns((turns) => [...turns, { id: `t-${i}`, role: 'assistant', content: String(i) }]));
      await wait(100);
    }
    expect(client.saveChats).toHaveBeenCalledTimes(1);
    await wait(300);
    expect(client.saveChats).toHaveBeenCalledTimes(2);
    expect(client.saveChats.mock.lastCall?.[0].workspaces[0].chats[1].turns).toHaveLength(5);
  });

  it('cancels a waiting write when the frame goes away', async () => {
    const { client, hook, section, load, wait } = setup();
    await load();
    act(() => section().renameChat('c1', 'Changed'));
    hook.unmount();
    await wait(1000);
    expect(client.saveChats).not.toHaveBeenCalled();
  });
});

describe('a write-back that fails', () => {
  it('marks the chats unsaved until a later write succeeds', async () => {
    const { client, section, load, wait } = setup();
    client.saveChats.mockRejectedValueOnce(new Error('save chats: 500'));
    await load();
    act(() => section().renameChat('c1', 'Changed'));
    await wait(400);
    expect(section().chatsRetrying).toBe(true);
    expect(section().chatsUnsaved).toBe(true);
    await wait(1000);
    expect(client.saveChats).toHaveBeenCalledTimes(2);
    expect(section().chatsRetrying).toBe(false);
    expect(section().chatsUnsaved).toBe(false);
  });

  it('keeps the tree in memory over a boot run, whose answer is older', async () => {
    const { client, section, load, wait } = setup();
    client.saveChats.mockRejectedValue(new Error('save chats: 500'));
    await load();
    act(() => section().renameChat('c1', 'Unsaved'));
    await wait(400);
    await load();
    expect(section().chatTree!.workspaces[0].chats[0].title).toBe('Unsaved');
    expect(client.saveChats.mock.lastCall?.[0].workspaces[0].chats[0].title).toBe('Unsaved');
  });
});

describe('a save the engine applies after the page gave it up', () => {
  it("is the page's own older tree to a boot run's load: the page keeps its tree and writes it over", async () => {
    const { client, section, load, wait, setEngine } = setup();
    await load();
    // The first write hangs until the page ends it; the engine applies it later all the same.
    let late: ChatTree | undefined;
    client.saveChats.mockImplementationOnce(
      (tree, options) =>
        new Promise<void>((_resolve, reject) => {
          late = tree;
          options?.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
        }),
    );
    act(() => section().renameChat('c1', 'First'));
    await wait(400);
    act(() => section().renameChat('c1', 'Second'));
    await wait(30_000);
    await wait(1000);
    expect(client.saveChats).toHaveBeenCalledTimes(2);
    setEngine(late!);
    await load();
    expect(section().chatTree!.workspaces[0].chats[0].title).toBe('Second');
    expect(section().chatsUnsaved).toBe(true);
    await wait(400);
    expect(client.saveChats.mock.lastCall?.[0].workspaces[0].chats[0].title).toBe('Second');
    expect(section().chatsUnsaved).toBe(false);
  });
});

describe('a page that goes away', () => {
  it.each<[string, () => void]>([
    ['hidden', () => setVisibility('hidden')],
    ['unloaded', () => window.dispatchEvent(new Event('pagehide'))],
  ])('sends a waiting write at once as a keepalive request when %s', async (_name, hide) => {
    const { client, section, load } = setup();
    await load();
    act(() => section().renameChat('c1', 'Changed'));
    act(hide);
    expect(client.saveChats).toHaveBeenCalledTimes(1);
    expect(client.saveChats.mock.lastCall?.[1]).toMatchObject({ keepalive: true });
  });
});

describe('reloading the tree while a reply streams', () => {
  it('sends the waiting write first and keeps the streaming chat as it is in memory', async () => {
    const answer = stored();
    answer.workspaces[0].chats[0].turns = [{ id: 't-old', role: 'assistant', content: 'cut', pending: true }];
    const { client, replies, section, load, wait, setEngine } = setup(() => answer);
    await load();
    await wait(400);
    act(() => {
      section()
        .streams.streamChat('c2', { messages: [] }, () => {})
        .catch(() => {});
    });
    act(() =>
      section().streams.setTurnsFor('c2')([{ id: 't-live', role: 'assistant', content: 'so far', pending: true }]),
    );

    const elsewhere = stored();
    elsewhere.workspaces[0].chats[0].turns = [{ id: 't-new', role: 'assistant', content: 'half', pending: true }];
    elsewhere.workspaces[0].chats[1].title = 'Renamed there';
    elsewhere.workspaces[0].name = 'Renamed elsewhere';
    setEngine(elsewhere);
    await load();
    expect(client.saveChats).toHaveBeenCalledTimes(2);
    expect(client.saveChats.mock.lastCall?.[0].workspaces[0].chats[1].turns[0].id).toBe('t-live');

    const [workspace] = section().chatTree!.workspaces;
    expect(workspace.name).toBe('Renamed elsewhere');
    expect(workspace.chats[0].turns[0]).toMatchObject({ id: 't-new', pending: false, stopped: true });
    expect(workspace.chats[1]).toMatchObject({
      id: 'c2',
      title: 'Renamed there',
      turns: [{ id: 't-live', pending: true }],
    });
    expect(replies[0].signal.aborted).toBe(false);
  });

  it('ends the reply of a chat deleted elsewhere, and the chat stays deleted', async () => {
    const { client, replies, section, load, wait, setEngine } = setup();
    await load();
    await wait(400);
    act(() => {
      section()
        .streams.streamChat('c2', { messages: [] }, () => {})
        .catch(() => {});
    });
    act(() =>
      section().streams.setTurnsFor('c2')([{ id: 't-live', role: 'assistant', content: 'so far', pending: true }]),
    );
    const elsewhere = stored();
    elsewhere.workspaces[0].chats.splice(1, 1);
    setEngine(elsewhere);
    await load();
    expect(section().chatTree!.workspaces[0].chats.map((chat) => chat.id)).toEqual(['c1']);
    expect(replies[0].signal.aborted).toBe(true);
    expect(client.saveChats.mock.lastCall?.[0].workspaces[0].chats.map((chat: { id: string }) => chat.id)).toEqual([
      'c1',
    ]);
  });
});

describe('chat tree operations', () => {
  it('deleting a streaming chat aborts its reply first', async () => {
    const { replies, section, load } = setup();
    await load();
    act(() => {
      section()
        .streams.streamChat('c2', { messages: [] }, () => {})
        .catch(() => {});
    });
    act(() => section().deleteChat('c2'));
    expect(replies[0].signal.aborted).toBe(true);
    expect(section().chatTree!.workspaces[0].chats.map((c) => c.id)).toEqual(['c1']);
    expect(section().streams.streams).toEqual({});
  });

  it('derives the active chat and its lists, and opens the chat view where asked', async () => {
    const { section, load, showChat } = setup();
    await load();
    act(() => section().handleSetSystemIds(['DEV']));
    expect(section()).toMatchObject({ activeChat: { id: 'c1', systemIds: ['DEV'] }, systemIds: ['DEV'], skillIds: [] });
    act(() => section().selectChat('c2'));
    expect(section().activeChat?.id).toBe('c2');
    expect(showChat).toHaveBeenCalledTimes(1);
    act(() => section().createWorkspace());
    expect(section().activeWorkspace?.name).toBe('New workspace');
    expect(showChat).toHaveBeenCalledTimes(2);
  });

  it('deleting a chat or its workspace drops its draft and no other', async () => {
    const { section, load } = setup();
    await load();
    const { drafts } = section();
    for (const id of ['c1', 'c2']) drafts.update(id, (d) => ({ ...d, text: `draft of ${id}` }));
    act(() => section().deleteChat('c2'));
    expect([drafts.get('c1').text, drafts.get('c2').text]).toEqual(['draft of c1', '']);
    act(() => section().deleteWorkspace('w1'));
    expect(drafts.get('c1').text).toBe('');
  });

  it('does nothing before the tree is loaded', () => {
    const { section, showChat } = setup();
    act(() => {
      section().createChat();
      section().createWorkspace();
    });
    expect(section().chatTree).toBeNull();
    expect(showChat).not.toHaveBeenCalled();
  });
});
