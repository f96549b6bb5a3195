import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { ChatTurnBudgetPause, FitGapAnalyzeResult, InviteProposal } from '../api';
import { ApplyStatusBadge } from './ApplyStatusBadge';
import { BudgetPauseCard } from './BudgetPauseCard';
import { FitGapMatrix } from './FitGapMatrix';
import { FlowBudgetPauseBanner } from './FlowBudgetPauseBanner';
import { InviteCard } from './InviteCard';
import { PlanApprovalCard } from './PlanApprovalCard';

const PROPOSALS: InviteProposal[] = [
  {
    kind: 'skill',
    id: 'health',
    title: 'System Health Check',
    icon: '🩺',
    reason: 'background job question',
    confidence: 0.86,
  },
  { kind: 'agent', id: 'arch', title: '<b>Architect</b>', icon: '🏗️' },
  { kind: 'skill', id: 'perf', title: 'Performance', icon: '⚡', confidence: 0.5 },
];

describe('InviteCard', () => {
  const setup = (busy = false) => {
    const onAccept = vi.fn();
    const onDismiss = vi.fn();
    render(<InviteCard proposals={PROPOSALS} busy={busy} onAccept={onAccept} onDismiss={onDismiss} />);
    return {
      onAccept,
      onDismiss,
      group: screen.getByRole('radiogroup', { name: 'Proposed skills or agents — pick one or none' }),
    };
  };

  it('heads the proposals and shows each as text', () => {
    setup();
    expect(screen.getByText('I found 3 relevant skills or agents for this:')).toBeInTheDocument();
    const [first, second] = screen.getAllByRole('radio');
    expect(first).toHaveTextContent('●🩺System Health Checkskillconfidence 0.86background job question');
    expect(first).toBeChecked();
    expect(second).toHaveTextContent('○🏗️<b>Architect</b>agent');
  });

  it('moves the highlight with Down and Up, wrapping, and accepts it with Enter', async () => {
    const { onAccept } = setup();
    await userEvent.click(screen.getByRole('button', { name: 'None of these' }));
    screen.getAllByRole('radio')[0].focus();
    await userEvent.keyboard('{ArrowUp}');
    expect(screen.getAllByRole('radio')[2]).toBeChecked();
    expect(screen.getAllByRole('radio')[2]).toHaveFocus();
    await userEvent.keyboard('{ArrowDown}{ArrowDown}');
    expect(screen.getAllByRole('radio')[1]).toBeChecked();
    await userEvent.keyboard('{Enter}');
    expect(onAccept).toHaveBeenCalledExactlyOnceWith(PROPOSALS[1]);
  });

  it('dismisses with Escape and "None of these"; a click accepts that proposal', async () => {
    const { onAccept, onDismiss } = setup();
    await userEvent.click(screen.getAllByRole('radio')[2]);
    expect(onAccept).toHaveBeenCalledExactlyOnceWith(PROPOSALS[2]);
    screen.getAllByRole('radio')[0].focus();
    await userEvent.keyboard('{Escape}');
    await userEvent.click(screen.getByRole('button', { name: 'None of these' }));
    expect(onDismiss).toHaveBeenCalledTimes(2);
  });

  it('disables every choice while busy', () => {
    setup(true);
    for (const option of screen.getAllByRole('radio')) expect(option).toBeDisabled();
    expect(screen.getByRole('button', { name: 'None of these' })).toBeDisabled();
  });
});

describe('PlanApprovalCard', () => {
  const setup = (text: string, busy = false) => {
    const onApprove = vi.fn();
    const onCancel = vi.fn();
    render(<PlanApprovalCard text={text} busy={busy} onApprove={onApprove} onCancel={onCancel} />);
    return { onApprove, onCancel };
  };

  it('approves the plan as proposed, rendered as Markdown', async () => {
    const { onApprove } = setup('- **GetClass** first');
    const card = screen.getByRole('region', { name: 'Proposed plan — awaiting approval' });
    expect(card).toHaveTextContent('Proposed plan — review before action');
    expect(card.querySelector('strong')).toHaveTextContent('GetClass');
    await userEvent.click(screen.getByRole('button', { name: 'Approve & run' }));
    expect(onApprove).toHaveBeenCalledExactlyOnceWith('- **GetClass** first');
  });

  it.each([
    ['one line', 'one', 4],
    ['five lines', 'a\nb\nc\nd\ne', 6],
    ['thirty lines', Array.from({ length: 30 }, (_, i) => `step ${i}`).join('\n'), 12],
  ])('edits a plan of %s in %i rows', async (_case, text, rows) => {
    setup(text);
    await userEvent.click(screen.getByRole('button', { name: 'Edit' }));
    expect(screen.getByRole('textbox', { name: 'Plan' })).toHaveAttribute('rows', String(rows));
    expect(screen.queryByRole('button', { name: 'Edit' })).toBeNull();
  });

  it('approves the edited draft; Cancel from editing cancels the plan', async () => {
    const { onApprove, onCancel } = setup('Plan A');
    await userEvent.click(screen.getByRole('button', { name: 'Edit' }));
    await userEvent.type(screen.getByRole('textbox', { name: 'Plan' }), ' then B');
    await userEvent.click(screen.getByRole('button', { name: 'Approve & run' }));
    expect(onApprove).toHaveBeenCalledExactlyOnceWith('Plan A then B');
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onCancel).toHaveBeenCalledOnce();
    expect(screen.queryByRole('textbox')).toBeNull();
  });

  it('disables its buttons while busy', () => {
    setup('Plan', true);
    for (const name of ['Approve & run', 'Edit', 'Cancel']) expect(screen.getByRole('button', { name })).toBeDisabled();
  });
});

describe('BudgetPauseCard', () => {
  const pause = (extra: Partial<ChatTurnBudgetPause>): ChatTurnBudgetPause => ({
    pauseId: 'p1',
    status: 'pending',
    ...extra,
  });

  it('asks while pending, with buttons that are never disabled', async () => {
    const onContinue = vi.fn();
    const onStop = vi.fn();
    render(<BudgetPauseCard pause={pause({ stepsUsed: 8 })} onContinue={onContinue} onStop={onStop} />);
    const card = screen.getByRole('group', { name: 'Step budget exhausted — continue?' });
    expect(card).toHaveTextContent('The run paused after 8 steps. Continue for 8 more?');
    await userEvent.click(screen.getByRole('button', { name: 'Continue' }));
    await userEvent.click(screen.getByRole('button', { name: 'Stop here' }));
    expect(onContinue).toHaveBeenCalledOnce();
    expect(onStop).toHaveBeenCalledOnce();
  });

  it.each([
    [pause({ stepsUsed: 8, status: 'continued' }), 'step budget exhausted — continued for 8 more steps'],
    [pause({ dim: 'cost', status: 'stopped' }), 'cost budget exhausted — stopped'],
  ])('collapses to its outcome once answered', (p, line) => {
    render(<BudgetPauseCard pause={p} onContinue={vi.fn()} onStop={vi.fn()} />);
    expect(screen.getByText(line)).toBeInTheDocument();
    expect(screen.queryByRole('button')).toBeNull();
  });
});

describe('FlowBudgetPauseBanner', () => {
  it('shows nothing without a pause', () => {
    const { container } = render(<FlowBudgetPauseBanner pause={null} onResolve={vi.fn()} />);
    expect(container).toBeEmptyDOMElement();
  });

  it.each([
    [
      { flowName: 'Nightly sync', dim: 'tokens' },
      'Flow run tokens budget exhausted — continue?',
      'Nightly sync hit its tokens budget',
    ],
    [{ dim: '' }, 'Flow run budget exhausted — continue?', 'Flow run hit its budget'],
  ])('names the run and answers continue or stop (%#)', async (extra, name, sentence) => {
    const onResolve = vi.fn();
    render(<FlowBudgetPauseBanner pause={{ pauseId: 'fp', runId: 'run-9', ...extra }} onResolve={onResolve} />);
    const banner = screen.getByRole('alertdialog', { name });
    expect(banner).toHaveTextContent(
      `${sentence} and is paused mid-run (run run-9). Continue for one more budget block?`,
    );
    await userEvent.click(screen.getByRole('button', { name: 'Continue' }));
    await userEvent.click(screen.getByRole('button', { name: 'Stop here' }));
    expect(onResolve.mock.calls).toEqual([[true], [false]]);
  });
});

describe('FitGapMatrix', () => {
  const result = (matrix: unknown[]): FitGapAnalyzeResult =>
    ({
      report: {
        runId: 'RUN-1',
        scope: 'pricing',
        requirements: [{ id: 'REQ-1', text: 'Price by customer' }],
        fitGapMatrix: matrix,
      },
    }) as unknown as FitGapAnalyzeResult;

  it('says so when there are no rows', () => {
    render(<FitGapMatrix result={result([])} />);
    expect(screen.getByText('No fit-gap rows were produced.')).toBeInTheDocument();
    expect(screen.queryByRole('list')).toBeNull();
  });

  it('shows the meta line, the summary and each row', () => {
    render(
      <FitGapMatrix
        result={result([
          {
            id: 'FG-1',
            requirementId: 'REQ-1',
            classification: 'Fit',
            sourceBehavior: 'A005',
            confidence: { level: 'medium' },
          },
          {
            id: 'FG-2',
            requirementId: 'REQ-9',
            classification: 'Fit',
            recommendation: 'keep',
            validationQuestions: ['who?'],
          },
          { id: 'FG-3', requirementId: 'REQ-1', classification: 'Gap', rationale: 'missing' },
        ])}
      />,
    );
    expect(screen.getByText('Run RUN-1 · scope pricing · 3 row(s)')).toBeInTheDocument();
    const summary = screen.getByRole('list', { name: 'Fit-gap summary' });
    expect([...summary.children].map((chip) => chip.textContent)).toEqual(['Fit: 2', 'Gap: 1']);
    expect(screen.getAllByText('Price by customer')).toHaveLength(2);
    expect(screen.getByText('REQ-9')).toBeInTheDocument();
    expect(screen.getByText('confidence: medium')).toBeInTheDocument();
    expect(screen.getByText('who?')).toBeInTheDocument();
  });
});

describe('ApplyStatusBadge', () => {
  it('never passes an unknown outcome for success', () => {
    render(<ApplyStatusBadge status="exploded" />);
    const badge = screen.getByRole('status', { name: 'unknown apply status: exploded' });
    expect(badge).toHaveTextContent('Unknown: exploded');
    expect(badge).toHaveAttribute('data-kind', 'unknown');
  });

  it('explains a prepared payload', () => {
    render(<ApplyStatusBadge status="payload-prepared" />);
    expect(screen.getByRole('status', { name: 'payload-prepared' })).toHaveAttribute(
      'title',
      'Propose-only: the BAPI payload was marshaled but NOT sent. Apply manually.',
    );
  });
});
