import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { CodingRunEvent, CodingRunView } from '../api';
import { CodingRunScreen } from './CodingRunScreen';
import type { CodingRunScreenClient } from './useCodingRun';

const base: CodingRunView = {
  runId: 'run-1',
  projectId: 'proj-1',
  phase: 'implementing',
  status: 'active',
  package: {},
  readiness: { ready: true },
};

type Stream = { onEvent: (e: CodingRunEvent) => void; onSnapshot?: (s: { lastSeq: number; phase: string }) => void };

/** A client whose run view and control answers are scripted; streams are driven by the test. */
function scripted(view: CodingRunView, answers: Partial<Record<keyof CodingRunScreenClient, CodingRunView>> = {}) {
  const streams = new Map<string, Stream>();
  const answer = (name: keyof CodingRunScreenClient) =>
    vi.fn(async (..._args: unknown[]): Promise<CodingRunView> => answers[name] ?? view);
  const client = {
    getCodingRun: vi.fn(async () => view),
    streamCodingRunEvents: vi.fn(
      (runId: string, _after: number, onEvent: Stream['onEvent'], onSnapshot?: Stream['onSnapshot']) => {
        streams.set(runId, { onEvent, onSnapshot });
        return () => {};
      },
    ),
    approveCodingRun: answer('approveCodingRun'),
    resolveCodingRunBudget: answer('resolveCodingRunBudget'),
    pauseCodingRun: answer('pauseCodingRun'),
    resumeCodingRun: answer('resumeCodingRun'),
    cancelCodingRun: answer('cancelCodingRun'),
    promoteCodingRun: answer('promoteCodingRun'),
    restartCodingRun: answer('restartCodingRun'),
    deleteCodingRun: vi.fn(async (runId: string) => ({ deleted: runId })),
    getCodingRunDiff: vi.fn(async () => ''),
    getCodingRunTestResults: vi.fn(async () => null),
  } satisfies CodingRunScreenClient;
  return { client, streams };
}

const event = (seq: number, kind = 'phase.changed'): CodingRunEvent => ({
  seq,
  kind,
  phase: 'implementing',
  occurredAt: '2026-07-11T09:05:03Z',
});

const rows = () => screen.getByRole('log', { name: 'Run activity' }).querySelectorAll('.coding-run-row');

describe('CodingRunScreen', () => {
  it('offers Send to system at the change gate of a spec-first run, Approve elsewhere', async () => {
    const change = { requestId: 'r', kind: 'change' as const, digest: 'd' };
    const specFirst = scripted({
      ...base,
      phase: 'awaiting-change-approval',
      package: { handoffMode: 'spec-first' },
      pendingApproval: change,
    });
    const user = userEvent.setup();
    const { unmount } = render(<CodingRunScreen client={specFirst.client} runId="run-1" onClose={() => {}} />);
    const gate = await screen.findByRole('group', { name: 'change approval' });
    expect(within(gate).getByRole('heading', { name: 'Send to system' })).toBeInTheDocument();
    expect(within(gate).getByText(/^Built locally — promote runs the apply-readiness gate/)).toBeInTheDocument();
    expect(within(gate).queryByRole('button', { name: /^Approve/ })).toBeNull();
    await user.click(within(gate).getByRole('button', { name: 'Send to system' }));
    expect(specFirst.client.promoteCodingRun).toHaveBeenCalledWith('run-1');
    unmount();

    const direct = scripted({
      ...base,
      phase: 'awaiting-change-approval',
      package: { handoffMode: 'apply' },
      pendingApproval: change,
    });
    render(<CodingRunScreen client={direct.client} runId="run-1" onClose={() => {}} />);
    await user.click(await screen.findByRole('button', { name: 'Approve change' }));
    expect(direct.client.approveCodingRun).toHaveBeenCalledWith('run-1', {
      requestId: 'r',
      digest: 'd',
      approved: true,
    });
  });

  it.each([
    ['budget:tokens', 'tokens'],
    ['budget:', 'budget'],
    ['sha256:x', 'budget'],
  ])('a budget gate with digest %s asks about the %s budget and hides Pause', async (digest, name) => {
    const { client } = scripted({ ...base, pendingApproval: { requestId: 'b', kind: 'budget', digest } });
    const user = userEvent.setup();
    render(<CodingRunScreen client={client} runId="run-1" onClose={() => {}} />);
    const card = await screen.findByRole('group', { name: `${name} budget exhausted — continue?` });
    expect(within(card).getByRole('heading', { name: `${name} budget exhausted` })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Pause' })).toBeNull();
    await user.click(within(card).getByRole('button', { name: 'Stop here' }));
    expect(client.resolveCodingRunBudget).toHaveBeenCalledWith('run-1', { requestId: 'b', digest, continue: false });
  });

  it('recovers a stale run by re-planning or discarding', async () => {
    const onClose = vi.fn();
    const { client } = scripted({ ...base, phase: 'stale', status: 'stale' });
    const user = userEvent.setup();
    render(<CodingRunScreen client={client} runId="run-1" onClose={onClose} />);
    const recovery = await screen.findByRole('alert');
    expect(within(recovery).getByRole('heading', { name: 'Run went stale' })).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: /^Coding run run-1\s*stale$/ })).toBeInTheDocument();
    await user.click(within(recovery).getByRole('button', { name: 'Re-plan from current spec' }));
    expect(client.restartCodingRun).toHaveBeenCalledWith('run-1', 'ui:stale-recovery');
    await user.click(within(recovery).getByRole('button', { name: 'Discard run' }));
    expect(client.deleteCodingRun).toHaveBeenCalledWith('run-1');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('shows the view a conflicting approval answers, without an error', async () => {
    const gate = {
      ...base,
      phase: 'awaiting-plan-approval' as const,
      pendingApproval: { requestId: 'p', kind: 'plan' as const, digest: 'd' },
    };
    const { client } = scripted(gate, { approveCodingRun: { ...base, phase: 'implementing' } });
    const user = userEvent.setup();
    render(<CodingRunScreen client={client} runId="run-1" onClose={() => {}} />);
    await user.click(await screen.findByRole('button', { name: 'Approve plan' }));
    expect(await screen.findByText('Phase 6 of 12')).toBeInTheDocument();
    expect(screen.queryByRole('group', { name: 'plan approval' })).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByRole('button', { name: 'Pause' })).toBeEnabled();
  });

  it('lists a replayed sequence once, refetches on a snapshot, and ignores an earlier run', async () => {
    const { client, streams } = scripted({ ...base, readiness: { ready: true, warnings: ['spec is old'] } });
    const { rerender } = render(<CodingRunScreen client={client} runId="run-1" onClose={() => {}} />);
    expect(await screen.findByText('⚠ spec is old')).toBeInTheDocument();
    const first = streams.get('run-1')!;
    act(() => {
      first.onEvent(event(1));
      first.onEvent(event(2, 'impact.completed'));
      first.onEvent(event(1));
      first.onSnapshot?.({ lastSeq: 2, phase: 'implementing' });
    });
    expect(rows()).toHaveLength(3);
    expect(client.getCodingRun).toHaveBeenCalledTimes(2);

    rerender(<CodingRunScreen client={client} runId="run-2" onClose={() => {}} />);
    expect(await screen.findByRole('heading', { name: 'Coding run run-2' })).toBeInTheDocument();
    act(() => first.onEvent(event(3)));
    // The heading is drawn from the run's id at once; the warning comes with the run's answer.
    expect(await screen.findByText('⚠ spec is old')).toBeInTheDocument();
    expect(rows()).toHaveLength(1);
  });

  it.each([
    ['implementing', 'Phase 6 of 12', ['+4', 'red', 'implementing', 'local-validating', '+5']],
    ['draft', 'Phase 1 of 12', ['draft', 'preflight', '+10']],
    ['paused', 'paused', ['+11', 'completed']],
  ])('draws the timeline of a run at %s', async (phase, position, items) => {
    const { client } = scripted({ ...base, phase: phase as CodingRunView['phase'] });
    render(<CodingRunScreen client={client} runId="run-1" onClose={() => {}} />);
    expect(await screen.findByText(position, { selector: '.coding-run-position span' })).toBeInTheDocument();
    const timeline = screen.getByRole('list', { name: 'Phase timeline' });
    expect(
      within(timeline)
        .getAllByRole('listitem')
        .map((item) => item.textContent),
    ).toEqual(items);
    expect(timeline.querySelectorAll('[aria-current="step"]')).toHaveLength(phase === 'paused' ? 0 : 1);
    expect(screen.getByRole('button', { name: phase === 'paused' ? 'Resume' : 'Pause' })).toBeInTheDocument();
  });
});
