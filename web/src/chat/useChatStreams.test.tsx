import { act, renderHook } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import type { ChatTree, ChatTurn } from '../api';
import { fakeChatClient } from './testing/fakeChatClient';
import { useChatStreams } from './useChatStreams';

const TREE: ChatTree = {
  workspaces: [
    { id: 'w1', name: 'W1', chats: [{ id: 'c1', title: 'New chat', turns: [] }] },
    { id: 'w2', name: 'W2', chats: [{ id: 'c2', title: 'New chat', turns: [] }] },
  ],
  activeWorkspaceId: 'w1',
  activeChatId: 'c1',
};
const REQUEST = { messages: [{ role: 'user' as const, content: 'hi' }] };
const DONE = { kind: 'done' as const, text: 'ok', steps: 1 };

function setup(activeChatId = 'c1') {
  const client = fakeChatClient();
  const hook = renderHook(
    ({ active }) => {
      const [tree, setTree] = useState<ChatTree | null>(TREE);
      return { tree, api: useChatStreams(client, setTree, active) };
    },
    { initialProps: { active: activeChatId } },
  );
  return { ...client, hook, api: () => hook.result.current.api };
}

describe('useChatStreams', () => {
  it('lets a newer reply supersede an older one without the older clearing its state', async () => {
    const { api, replies } = setup();
    let older!: Promise<string>;
    let newer!: Promise<string>;
    act(() => {
      older = api().streamChat('c1', REQUEST, () => {});
    });
    act(() => {
      newer = api().streamChat('c1', REQUEST, () => {});
    });
    await act(async () => {
      await expect(older).rejects.toMatchObject({ name: 'AbortError' });
    });
    expect(replies[0].signal.aborted).toBe(true);
    expect(api().busy('c1')).toBe(true);
    await act(async () => {
      replies[1].resolve('done');
      await expect(newer).resolves.toBe('done');
    });
    expect(api().streams).toEqual({});
  });

  it('marks a chat that ends while it is not active, reading the active chat per event', async () => {
    const { api, replies, hook } = setup('c1');
    const seen: string[] = [];
    act(() => {
      // Both stay open until the unmount aborts them.
      api()
        .streamChat('c1', REQUEST, (e) => seen.push(e.kind))
        .catch(() => {});
      api()
        .streamChat('c2', REQUEST, (e) => seen.push(e.kind))
        .catch(() => {});
    });
    const records = api().streams;
    act(() => {
      replies[1].emit({ kind: 'assistant', text: 'x', step: 1 });
      replies[0].emit(DONE);
    });
    expect(api().pendingActivity).toEqual({});
    hook.rerender({ active: 'c2' });
    act(() => replies[1].emit({ kind: 'error', err: 'boom' }));
    expect(api().pendingActivity).toEqual({});
    hook.rerender({ active: 'c1' });
    act(() => {
      replies[1].emit({ kind: 'plan_proposed', text: 'p', step: 1 });
      replies[1].emit(DONE);
    });
    expect(api().pendingActivity).toEqual({ c2: true });
    expect(api().hasNewActivity('c2')).toBe(true);
    expect(api().streams).toBe(records);
    expect(seen).toEqual(['assistant', 'done', 'error', 'plan_proposed', 'done']);
    act(() => api().markSeen('c2'));
    expect(api().pendingActivity).toEqual({});
  });

  it('dispose aborts a streaming chat and clears every mark at once; the late ending changes nothing', async () => {
    const { api, replies } = setup('c1');
    let reply!: Promise<string>;
    act(() => {
      reply = api().streamChat('c2', REQUEST, () => {});
    });
    act(() => replies[0].emit(DONE));
    expect(api()).toMatchObject({ streams: { c2: 'running' }, pendingActivity: { c2: true } });
    act(() => api().dispose('c2'));
    expect(api()).toMatchObject({ streams: {}, pendingActivity: {} });
    await act(async () => {
      await expect(reply).rejects.toMatchObject({ name: 'AbortError' });
    });
    expect(api()).toMatchObject({ streams: {}, pendingActivity: {} });
  });

  it('applies two functional updates of one tick to the tree as it stands, in any workspace', () => {
    const { api, hook } = setup();
    const turn = (id: string): ChatTurn => ({ id, role: 'user', content: `message ${id}` });
    act(() => {
      api().setTurnsFor('c2')((turns) => [...turns, turn('a')]);
      api().setTurnsFor('c2')((turns) => [...turns, turn('b')]);
      api().setTurnsFor('gone')([turn('x')]);
    });
    const c2 = hook.result.current.tree?.workspaces[1].chats[0];
    expect(c2?.turns.map((t) => t.id)).toEqual(['a', 'b']);
    expect(c2?.title).toBe('message a');
  });

  it('stop ends only the chat that has a reply', async () => {
    const { api, replies } = setup();
    let reply!: Promise<string>;
    act(() => {
      reply = api().streamChat('c1', REQUEST, () => {});
      api().stop('c2');
    });
    expect(replies[0].signal.aborted).toBe(false);
    act(() => api().stop('c1'));
    await act(async () => {
      await expect(reply).rejects.toMatchObject({ name: 'AbortError' });
    });
    expect(api().busy('c1')).toBe(false);
  });
});
