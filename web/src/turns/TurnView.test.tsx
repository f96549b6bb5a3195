import { act, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChatTurn, GraphTurnState } from '../api';
import { stubResizeObserver } from '../testing/resizeObserver';
import { TurnView, type TurnViewProps } from './TurnView';

const noop = () => {};
const label = (id: string) => (id === 'sys-dev' ? 'DEV (100)' : id);

const GRAPH: GraphTurnState = {
  runId: 'run-7',
  plan: { objective: 'o', workers: [{ id: 'w1', role: 'researcher', objective: 'find A' }] },
  edges: [],
  positions: { w1: { x: 40, y: 40 } },
  nodeStatus: { w1: 'pending' },
  phase: 'plan',
};

const assistant = (extra: Partial<ChatTurn> = {}): ChatTurn => ({
  id: 't-a',
  role: 'assistant',
  content: '',
  ...extra,
});

function renderTurn(turn: ChatTurn, props: Partial<TurnViewProps> = {}) {
  const all: TurnViewProps = {
    turn,
    isLast: true,
    newest: true,
    busy: false,
    onRegenerate: vi.fn(),
    systemLabelForId: label,
    ...props,
  };
  const view = render(
    <ul>
      <TurnView {...all} />
    </ul>,
  );
  const rerender = (next: ChatTurn, more: Partial<TurnViewProps> = {}) =>
    view.rerender(
      <ul>
        <TurnView {...all} {...more} turn={next} />
      </ul>,
    );
  return { ...view, rerender, props: all };
}

let copied: string[] = [];
beforeEach(() => {
  copied = [];
  Object.defineProperty(navigator, 'clipboard', {
    configurable: true,
    value: { writeText: async (text: string) => void copied.push(text) },
  });
  // The canvas measures itself.
  stubResizeObserver();
});
afterEach(() => vi.unstubAllGlobals());

describe('user turn', () => {
  it('shows the prompt as plain text, copies it, never shows the attachment record', async () => {
    renderTurn({
      id: 't-u',
      role: 'user',
      content: '**not bold** <b>x</b>',
      tools: [{ toolCallId: 'attach', toolName: 'attached', args: { files: ['a.txt'] } }],
    });
    const item = screen.getByRole('listitem');
    expect(item).toHaveTextContent('**not bold** <b>x</b>');
    expect(item.querySelector('strong, b')).toBeNull();
    expect(item).toHaveAttribute('data-revealed', 'false');
    fireEvent.pointerEnter(item);
    expect(item).toHaveAttribute('data-revealed', 'true');
    await userEvent.click(screen.getByRole('button', { name: 'copy prompt' }));
    expect(copied).toEqual(['**not bold** <b>x</b>']);
    expect(screen.getAllByRole('button')).toHaveLength(1);
  });
});

describe('assistant turn', () => {
  it('puts its parts in order: tools, reply, graph, plan, invite, budget, working line', () => {
    const { container } = renderTurn(
      assistant({
        pending: true,
        content: 'Partial **reply**',
        tools: [
          { toolCallId: 'attach', toolName: 'attached' },
          { toolCallId: 'c1', toolName: 'GetTable', args: { table_name: 'T001' }, result: 'ok' },
        ],
        graph: GRAPH,
        plan: { text: 'Step one', status: 'pending' },
        invite: { status: 'pending', proposals: [{ kind: 'skill', id: 's', title: 'Health', icon: '🩺' }] },
        budgetPause: { pauseId: 'p1', stepsUsed: 8, status: 'pending' },
      }),
      {
        onApprovePlan: noop,
        onCancelPlan: noop,
        onAcceptInvite: noop,
        onDismissInvite: noop,
        onResolveBudgetPause: noop,
      },
    );
    const parts = [...container.querySelector('li')!.children].map((el) => el.className.split(' ').at(-1));
    expect(parts).toEqual([
      'tool-card',
      'turn-reply',
      'graph-run',
      'plan-card',
      'invite-card',
      'budget-card',
      'turn-working',
    ]);
    expect(container.querySelector('.turn-reply strong')).toHaveTextContent('reply');
    expect(container.querySelector('.turn-cursor')).not.toBeNull();
  });

  it('shows no decision card without its callbacks', () => {
    const { container } = renderTurn(
      assistant({
        plan: { text: 'Step one', status: 'pending' },
        invite: { status: 'pending', proposals: [{ kind: 'skill', id: 's', title: 'Health', icon: '🩺' }] },
        budgetPause: { pauseId: 'p1', status: 'pending' },
      }),
      { onApprovePlan: noop, onAcceptInvite: noop },
    );
    expect(container.querySelector('.decision-card')).toBeNull();
  });

  it('keeps the reply above a stop and an error', () => {
    const { container } = renderTurn(assistant({ content: 'So far', stopped: true, error: 'provider timed out' }));
    const parts = [...container.querySelector('li')!.children].map((el) => el.className.split(' ').at(-1));
    expect(parts).toEqual(['turn-reply', 'turn-stopped', 'turn-error', 'turn-regenerate']);
    expect(screen.getByRole('alert')).toHaveTextContent('provider timed out');
    expect(screen.getByText('stopped')).toBeInTheDocument();
  });

  it.each<[string, Partial<ChatTurn>, Partial<TurnViewProps>, boolean]>([
    ['the settled last turn', {}, {}, true],
    ['not the last turn', {}, { isLast: false }, false],
    ['a pending turn', { pending: true }, {}, false],
    ['while the chat is busy', {}, { busy: true }, false],
    ['a plan awaiting approval', { plan: { text: 'p', status: 'pending' } }, {}, false],
    ['an approved plan', { plan: { text: 'p', status: 'approved' } }, {}, true],
    ['after a stop', { stopped: true }, {}, true],
    ['after an error', { error: 'boom' }, {}, true],
  ])('regenerate for %s: %s', async (_case, turn, props, offered) => {
    const { props: all } = renderTurn(assistant({ content: 'Done.', ...turn }), props);
    const button = screen.queryByRole('button', { name: 'regenerate reply' });
    expect(button !== null).toBe(offered);
    if (button) {
      await userEvent.click(button);
      expect(all.onRegenerate).toHaveBeenCalledOnce();
    }
  });
});

describe('tool cards', () => {
  it('stay open and in place while the turn streams on', async () => {
    const first = { toolCallId: 'c1', toolName: 'GetTable', args: { table_name: 'T001' } };
    const { rerender } = renderTurn(assistant({ pending: true, tools: [first] }));
    const head = screen.getByRole('button', { name: /Reading table/ });
    expect(head).toHaveAccessibleName('Reading table T001 running');
    expect(head).toHaveAttribute('aria-expanded', 'false');
    await userEvent.click(head);
    expect(head).toHaveAttribute('aria-expanded', 'true');
    expect(screen.getByText('Reading table T001…')).toBeInTheDocument();

    rerender(
      assistant({
        pending: true,
        content: 'T001 has',
        tools: [
          { ...first, result: 'BUKRS=1000' },
          { toolCallId: 'c2', toolName: 'GetClass', args: { name: 'ZCL_FOO' } },
        ],
      }),
    );
    const same = screen.getByRole('button', { name: 'Reading table T001 done' });
    expect(same).toBe(head);
    expect(same).toHaveAttribute('aria-expanded', 'true');
    expect(screen.getByText('BUKRS=1000')).toBeInTheDocument();
    expect(screen.getByText('Reading class ZCL_FOO…')).toBeInTheDocument();
  });

  it('show a stopped turn’s unanswered call with no state word', () => {
    renderTurn(
      assistant({ stopped: true, tools: [{ toolCallId: 'c1', toolName: 'GetClass', args: { name: 'ZCL_FOO' } }] }),
    );
    expect(screen.getByRole('button', { name: 'Reading class ZCL_FOO' })).toBeInTheDocument();
  });

  it('show "{}" for absent arguments, the system label, and copy the call', async () => {
    const { container } = renderTurn(
      assistant({ tools: [{ toolCallId: 'c1', toolName: 'ListDumps', systemId: 'sys-dev', result: 'none' }] }),
    );
    const head = screen.getByRole('button', { name: 'Listing dumps DEV (100) done' });
    expect(within(head).getByText('Listing dumps')).toHaveAttribute('title', 'ListDumps');
    expect(within(head).getByText('DEV (100)')).toHaveAttribute('title', 'sys-dev');
    await userEvent.click(head);
    expect(container.querySelector('.tool-card-body pre')).toHaveTextContent('{}');
    await userEvent.click(screen.getByRole('button', { name: 'Copy tool call' }));
    expect(copied).toEqual(['ListDumps\n--- args ---\n{}\n--- result ---\nnone']);
  });

  it('preview an apply result with its badge and keep the raw text; a null result stays raw', async () => {
    renderTurn(
      assistant({
        tools: [
          { toolCallId: 'a', toolName: 'ApplyProposal', result: '{"status":"dry-run","detail":"simulated"}' },
          { toolCallId: 'b', toolName: 'ApplyProposal', result: 'null' },
        ],
      }),
    );
    for (const head of screen.getAllByRole('button', { name: /done/ })) await userEvent.click(head);
    expect(screen.getByRole('status', { name: 'dry-run' })).toHaveTextContent('Dry-run · nothing changed');
    expect(screen.getByText('{"status":"dry-run","detail":"simulated"}')).toBeInTheDocument();
    expect(screen.getAllByRole('status')).toHaveLength(1);
    expect(screen.getByText('null')).toBeInTheDocument();
  });

  it('show the self-heal trail', async () => {
    renderTurn(
      assistant({
        tools: [
          {
            toolCallId: 'q',
            toolName: 'RunQuery',
            args: { sql_query: 'SELECT * FROM T001' },
            result: 'rows',
            attempts: [
              { phase: 'clean_error', attempt: 1, cleanError: 'unknown column BUKR' },
              { phase: 'field_corrected', attempt: 2, rewritten: { sql_query: 'SELECT BUKRS FROM T001' } },
              { phase: 'retried', attempt: 2, ok: true, result: 'rows' },
            ],
          },
        ],
      }),
    );
    await userEvent.click(screen.getByRole('button', { name: /Running query/ }));
    expect(screen.getByText('query self-heal')).toBeInTheDocument();
    expect(screen.getByText('attempt 2 · field corrected')).toBeInTheDocument();
    expect(screen.getByText('SELECT BUKRS FROM T001')).toBeInTheDocument();
    expect(screen.getByText('unknown column BUKR')).toBeInTheDocument();
  });
});

describe('working line', () => {
  afterEach(() => vi.useRealTimers());

  it('counts tenths while pending, never announced, and goes with the pending state', () => {
    vi.useFakeTimers();
    const { container, rerender } = renderTurn(assistant({ pending: true }));
    const line = screen.getByRole('status');
    expect(line).toHaveAttribute('aria-live', 'polite');
    expect(line).toHaveAttribute('aria-atomic', 'true');
    expect(line).toHaveTextContent('Thinking…');
    act(() => vi.advanceTimersByTime(3_450));
    const counter = container.querySelector('.turn-working-elapsed')!;
    expect(counter).toHaveTextContent('3.4s');
    expect(counter).toHaveAttribute('aria-hidden', 'true');
    rerender(assistant({ pending: false, content: 'Done.' }));
    expect(container.querySelector('.turn-working')).toBeNull();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('graph run', () => {
  it('stays expanded while ticks update the turn', async () => {
    const { rerender } = renderTurn(assistant({ pending: true, graph: GRAPH }));
    await userEvent.click(screen.getByRole('button', { name: 'Show graph' }));
    const hide = screen.getByRole('button', { name: 'Hide graph' });
    expect(hide).toHaveAttribute('aria-controls', 'graph-canvas-run-7');
    rerender(assistant({ pending: true, graph: { ...GRAPH, nodeStatus: { w1: 'running' }, phase: 'execute' } }));
    expect(screen.getByRole('button', { name: 'Hide graph' })).toBe(hide);
    expect(screen.getByText('researcher · Running')).toBeInTheDocument();
  });
});
