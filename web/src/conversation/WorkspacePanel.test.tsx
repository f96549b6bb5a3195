import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ComponentProps, ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Chat, ChatTree } from '../api';
import { OverlayProvider } from '../overlays';
import { deleteConfirmation } from './model/deleteMessages';
import { WorkspacePanel, type WorkspacePanelProps } from './WorkspacePanel';

/** How often each chat's row was drawn, by chat id: the memoised row's own drawing counted. */
const rowDraws = vi.hoisted(() => new Map<string, number>());
vi.mock('./ChatRow', async (importOriginal) => {
  const actual = await importOriginal<typeof import('./ChatRow')>();
  type RowProps = ComponentProps<typeof actual.ChatRow>;
  const memoised = actual.ChatRow as unknown as { type: (props: RowProps) => ReactNode };
  const draw = memoised.type;
  return {
    ...actual,
    ChatRow: {
      ...memoised,
      type: (props: RowProps) => {
        rowDraws.set(props.chat.id, (rowDraws.get(props.chat.id) ?? 0) + 1);
        return draw(props);
      },
    },
  };
});

const recent = new Date().toISOString();
const tree: ChatTree = {
  workspaces: [
    {
      id: 'w1',
      name: 'Month end',
      chats: [
        { id: 'c1', title: 'Close the books', turns: [], updatedAt: recent },
        { id: 'c2', title: 'Open items', turns: [], updatedAt: recent },
      ],
    },
    { id: 'w2', name: 'Empty', chats: [] },
  ],
  activeWorkspaceId: 'w1',
  activeChatId: 'c1',
};

/** A fresh spy for each callback the panel takes. */
function callbacks() {
  return {
    onSelectWorkspace: vi.fn(),
    onCreateWorkspace: vi.fn(),
    onRenameWorkspace: vi.fn(),
    onDeleteWorkspace: vi.fn(),
    onSelectChat: vi.fn(),
    onCreateChat: vi.fn(),
    onRenameChat: vi.fn(),
    onDeleteChat: vi.fn(),
  };
}

function setup(extra: Partial<WorkspacePanelProps> = {}) {
  const props: WorkspacePanelProps = {
    tree,
    activeWorkspaceId: 'w1',
    activeChatId: 'c1',
    ...callbacks(),
    ...extra,
  };
  render(
    <OverlayProvider>
      <WorkspacePanel {...props} />
    </OverlayProvider>,
  );
  return props;
}

describe('renaming', () => {
  it.each([
    ['Enter commits the trimmed text', '  Year end  {Enter}', 'Year end'],
    ['only spaces keep the title', '   {Enter}', null],
    ['Escape keeps the title, and its blur commits nothing', 'Year end{Escape}', null],
  ])('%s', async (_case, typed, renamed) => {
    const props = setup();
    await userEvent.click(screen.getByRole('button', { name: 'Rename chat Close the books' }));
    const field = screen.getByRole('textbox', { name: 'Chat title' });
    expect(field).toHaveFocus();
    await userEvent.clear(field);
    await userEvent.type(field, typed);
    await userEvent.click(document.body);
    if (renamed) expect(props.onRenameChat).toHaveBeenCalledWith('c1', renamed);
    else expect(props.onRenameChat).not.toHaveBeenCalled();
    expect(screen.queryByRole('textbox', { name: 'Chat title' })).not.toBeInTheDocument();
  });

  it('commits when the field loses the focus', async () => {
    const props = setup();
    await userEvent.dblClick(screen.getByRole('button', { name: 'Close the books' }));
    await userEvent.type(screen.getByRole('textbox', { name: 'Chat title' }), '!');
    await userEvent.click(document.body);
    expect(props.onRenameChat).toHaveBeenCalledWith('c1', 'Close the books!');
  });
});

describe('the chat rows', () => {
  it('marks a generating chat over new activity, and a click marks the chat seen before opening it', async () => {
    const calls: string[] = [];
    setup({
      isChatStreaming: (id) => id === 'c2',
      hasChatNewActivity: () => true,
      onChatSeen: (id) => calls.push(`seen ${id}`),
      onSelectChat: (id) => calls.push(`select ${id}`),
    });
    const rows = screen.getAllByRole('listitem');
    expect(within(rows[0]).getByText('new activity')).toBeInTheDocument();
    expect(within(rows[1]).getByText('generating')).toBeInTheDocument();
    expect(within(rows[1]).queryByText('new activity')).not.toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Open items' }));
    expect(calls).toEqual(['seen c2', 'select c2']);
  });

  it('deletes a chat only after the confirmation', async () => {
    const props = setup();
    await userEvent.click(screen.getByRole('button', { name: 'Delete chat Open items' }));
    const dialog = screen.getByRole('dialog', { name: 'Delete chat?' });
    expect(dialog).toHaveTextContent('Delete chat "Open items"? This cannot be undone.');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Delete' }));
    expect(props.onDeleteChat).toHaveBeenCalledWith('c2');
  });
});

describe('delete messages', () => {
  it.each([
    [
      { kind: 'chat', id: 'c', title: 'Q3' },
      'Delete chat?',
      'Delete chat "Q3"? This cannot be undone.',
      'Chat "Q3" deleted',
    ],
    [
      { kind: 'workspace', id: 'w', name: 'Ops', chatCount: 1 },
      'Delete workspace?',
      'Delete workspace "Ops" and its 1 chat? This cannot be undone.',
      'Workspace "Ops" deleted',
    ],
    [
      { kind: 'workspace', id: 'w', name: 'Ops', chatCount: 2 },
      'Delete workspace?',
      'Delete workspace "Ops" and its 2 chats? This cannot be undone.',
      'Workspace "Ops" deleted',
    ],
    [
      { kind: 'workspace', id: 'w', name: 'Ops', chatCount: 0 },
      'Delete workspace?',
      'Delete workspace "Ops"?',
      'Workspace "Ops" deleted',
    ],
  ] as const)('%o', (target, title, message, toast) => {
    expect(deleteConfirmation(target)).toEqual({ title, message, toast });
  });
});

describe('redraws', () => {
  const chat = (id: string): Chat => ({ id, title: `Chat ${id}`, turns: [], updatedAt: recent });
  const chats = [chat('c1'), chat('c2'), chat('c3')];
  const treeOf = (list: Chat[], activeChatId = 'c1'): ChatTree => ({
    workspaces: [{ id: 'w1', name: 'Month end', chats: list }],
    activeWorkspaceId: 'w1',
    activeChatId,
  });
  /** Fresh callbacks on every draw, as a frame that made them inline would pass. */
  const propsOf = (next: Partial<WorkspacePanelProps>): WorkspacePanelProps => ({
    tree: treeOf(chats),
    activeWorkspaceId: 'w1',
    activeChatId: 'c1',
    ...callbacks(),
    ...next,
  });
  const panel = (props: WorkspacePanelProps) => (
    <OverlayProvider>
      <WorkspacePanel {...props} />
    </OverlayProvider>
  );
  const streamedC2 = [chats[0], { ...chats[1], turns: [{ id: 't1', role: 'assistant', content: 'Hel' }] }, chats[2]];

  it.each<[string, Partial<WorkspacePanelProps>, string[]]>([
    ['the frame redraws for something else (a settings write)', {}, []],
    ['a reply streams into another chat', { tree: treeOf(streamedC2 as Chat[]) }, ['c2']],
    ['another chat starts generating', { isChatStreaming: (id) => id === 'c2' }, ['c2']],
    ['another chat becomes active', { tree: treeOf(chats, 'c2'), activeChatId: 'c2' }, ['c1', 'c2']],
  ])('when %s, only the rows it changes are drawn again', (_case, next, drawn) => {
    const first = propsOf({ tree: treeOf(chats) });
    const view = render(panel(first));
    expect([...rowDraws.keys()].sort()).toEqual(['c1', 'c2', 'c3']);
    rowDraws.clear();
    view.rerender(panel(propsOf({ tree: first.tree, ...next })));
    expect([...rowDraws.keys()].sort()).toEqual(drawn);
    rowDraws.clear();
  });

  it('a row left alone still opens its chat through the latest callbacks', async () => {
    const first = propsOf({});
    const view = render(panel(first));
    const latest = propsOf({ tree: first.tree });
    view.rerender(panel(latest));
    await userEvent.click(screen.getByRole('button', { name: 'Chat c3' }));
    expect(first.onSelectChat).not.toHaveBeenCalled();
    expect(latest.onSelectChat).toHaveBeenCalledWith('c3');
  });
});

describe('a long list', () => {
  const DAY_MS = 86_400_000;
  /** `count` chats of workspace `ws`, the first ones today and the others two months back. */
  const chatsOf = (ws: string, count: number, today = count): Chat[] =>
    Array.from({ length: count }, (_, i) => ({
      id: `${ws}-c${i}`,
      title: `${ws} chat ${i}`,
      turns: [],
      updatedAt: new Date(Date.now() - (i < today ? 0 : 60 * DAY_MS)).toISOString(),
    }));
  const treeOf = (workspaces: Record<string, Chat[]>, activeWorkspaceId: string): ChatTree => ({
    workspaces: Object.entries(workspaces).map(([id, chats]) => ({ id, name: id, chats })),
    activeWorkspaceId,
    activeChatId: workspaces[activeWorkspaceId][0].id,
  });
  const panel = (tree: ChatTree) => (
    <OverlayProvider>
      <WorkspacePanel
        tree={tree}
        activeWorkspaceId={tree.activeWorkspaceId}
        activeChatId={tree.activeChatId}
        {...callbacks()}
      />
    </OverlayProvider>
  );
  const rows = () => document.querySelectorAll('.chat-row').length;
  /** The frames asked for and not yet run, by handle. */
  let frames = new Map<number, FrameRequestCallback>();
  let handles = 0;
  const nextFrame = () =>
    act(() => {
      const due = [...frames.values()];
      frames = new Map();
      for (const callback of due) callback(0);
    });
  const allFrames = () => {
    while (frames.size > 0) nextFrame();
  };
  beforeEach(() => {
    frames = new Map();
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => {
      frames.set(++handles, callback);
      return handles;
    });
    vi.stubGlobal('cancelAnimationFrame', (handle: number) => frames.delete(handle));
  });
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  // A screenful of 32 px rows in jsdom's window of 768 px: 24 rows, and half as many in each frame after.
  const many = { w1: chatsOf('w1', 300), w2: chatsOf('w2', 250) };
  it.each<[string, (view: ReturnType<typeof render>) => void, number, number]>([
    ['the panel is shown (the rail expanded, the compact menu opened)', () => {}, 24, 300],
    [
      'another workspace is chosen',
      (view) => {
        allFrames();
        view.rerender(panel(treeOf(many, 'w2')));
      },
      24,
      250,
    ],
    [
      'a group of older chats is opened',
      (view) => {
        view.rerender(panel(treeOf({ ...many, w1: chatsOf('w1', 300, 10) }, 'w1')));
        allFrames();
        expect(rows()).toBe(10);
        rowDraws.clear();
        act(() => screen.getByRole('button', { name: /^October|^September|^November|^Older/ }).click());
      },
      10 + 24,
      300,
    ],
  ])('when %s, a screenful is drawn at once and the rest a batch every other frame', (_case, change, atOnce, all) => {
    const view = render(panel(treeOf(many, 'w1')));
    change(view);
    expect(rows()).toBe(atOnce);
    nextFrame();
    expect(rows()).toBe(atOnce);
    nextFrame();
    expect(rows()).toBeGreaterThan(atOnce);
    allFrames();
    expect(rows()).toBe(all);
  });

  it('once every row is there, a new chat is drawn at once and no other row again', () => {
    const view = render(panel(treeOf(many, 'w1')));
    allFrames();
    rowDraws.clear();
    const added = { ...many, w1: [...many.w1, ...chatsOf('new', 1)] };
    view.rerender(panel(treeOf(added, 'w1')));
    expect(rows()).toBe(301);
    expect([...rowDraws.keys()]).toEqual(['new-c0']);
    expect(frames.size).toBe(0);
  });
});
