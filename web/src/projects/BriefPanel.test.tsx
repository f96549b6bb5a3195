import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { BriefPhase, BriefSession, BuildRunView, CodingRunView } from '../api';
import { BriefError } from '../api';
import { BriefPanel } from './BriefPanel';

const session = (phase: BriefPhase): BriefSession => ({
  id: 'brief-1',
  projectId: 'p',
  phase,
  status: 'active',
  questions: [],
  requirements: [],
  evidence: [],
  createdAt: '',
  updatedAt: '',
  version: 1,
});

const runView = (extra: Partial<CodingRunView>): CodingRunView => ({
  projectId: 'p',
  phase: 'awaiting-plan-approval',
  status: 'blocked',
  package: {},
  readiness: { ready: false },
  ...extra,
});

function briefClient(phase: BriefPhase | null) {
  return {
    getBriefState: vi.fn(async () => {
      if (!phase) throw new BriefError('no brief session', 404);
      return session(phase);
    }),
    startBrief: vi.fn(async () => session('discovery')),
    createCodingRun: vi.fn(async () => runView({ runId: 'run-1' })),
    createBuildRun: vi.fn(async (): Promise<BuildRunView> => ({
      runId: 'build-1',
      projectId: 'p',
      phase: 'awaiting-spec-approval',
      status: 'blocked',
      package: { id: 'build-1', projectId: 'p', digest: 'sha256:x' },
    })),
  };
}

const blocked = runView({ readiness: { ready: false, blocking: ['clean-core critic rejected', 'no tests'] } });

describe('BriefPanel', () => {
  it('offers "Start Brief" when there is no brief, and shows the strip once started', async () => {
    const client = briefClient(null);
    render(<BriefPanel client={client} projectId="p" refreshKey="t0" />);
    await userEvent.click(await screen.findByRole('button', { name: 'Start Brief' }));
    const strip = await screen.findByRole('list', { name: 'Brief phases' });
    expect(
      within(strip)
        .getAllByRole('listitem')
        .map((li) => li.textContent),
    ).toEqual(['1 Discovery →', '2 Requirements →', '3 Acceptance →', '4 Design-ready →', '5 Implementation']);
    expect(client.startBrief).toHaveBeenCalledWith({ projectId: 'p' });
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it.each([
    ['refused', new BriefError('engine busy', 503), 'engine busy'],
    ['unreadable', new TypeError('brief state: unexpected answer'), 'brief state: unexpected answer'],
  ])('shows a %s brief read as a failure with Try again, not as no brief', async (_what, error, text) => {
    const client = briefClient('discovery');
    client.getBriefState.mockRejectedValueOnce(error);
    render(<BriefPanel client={client} projectId="p" refreshKey="t0" />);
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('Brief could not be loaded.');
    expect(alert).toHaveTextContent(text);
    expect(screen.queryByRole('button', { name: 'Start Brief' })).toBeNull();
    await userEvent.click(within(alert).getByRole('button', { name: 'Try again' }));
    expect(await screen.findByRole('list', { name: 'Brief phases' })).toBeInTheDocument();
    expect(client.getBriefState).toHaveBeenCalledTimes(2);
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it('marks the earlier phases done and says when the brief is design-ready', async () => {
    render(<BriefPanel client={briefClient('design-ready')} projectId="p" refreshKey="t0" />);
    const active = await screen.findByText('Design-ready');
    expect(active.closest('li')).toHaveAttribute('aria-current', 'step');
    expect(screen.getByText('Acceptance').closest('li')).toHaveAttribute('data-mark', 'done');
    expect(screen.getByText('Specification complete — ready for design generation.')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Build locally/ })).not.toBeInTheDocument();
  });

  it('counts a spec-first run with an id and status blocked as handed off', async () => {
    const client = briefClient('implementation');
    client.createCodingRun.mockResolvedValueOnce(runView({ runId: 'run-7', status: 'blocked' }));
    const onCodingRunActive = vi.fn();
    render(<BriefPanel client={client} projectId="p" refreshKey="t0" onCodingRunActive={onCodingRunActive} />);
    await userEvent.click(await screen.findByRole('button', { name: 'Build locally' }));
    expect(await screen.findByText('Coding run run-7 created — phase awaiting-plan-approval.')).toBeInTheDocument();
    expect(client.createCodingRun).toHaveBeenCalledWith('p', 'spec-first', undefined);
    expect(onCodingRunActive).toHaveBeenCalledWith(expect.objectContaining({ runId: 'run-7' }));
    expect(screen.queryByText(/Not ready to hand off/)).not.toBeInTheDocument();
  });

  it('lists the rules of a blocked apply handoff and never offers the override', async () => {
    const client = briefClient('implementation');
    client.createCodingRun.mockResolvedValueOnce(blocked);
    const onCodingRunActive = vi.fn();
    render(<BriefPanel client={client} projectId="p" refreshKey="t0" onCodingRunActive={onCodingRunActive} />);
    await userEvent.click(await screen.findByRole('button', { name: 'Send directly to system' }));
    expect(await screen.findByText('Not ready to hand off — resolve these first:')).toBeInTheDocument();
    expect(screen.getByText('no tests')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Override & proceed' })).not.toBeInTheDocument();
    expect(onCodingRunActive).not.toHaveBeenCalled();
  });

  it('overrides a blocked spec-first handoff with the trimmed rationale as the operator', async () => {
    const client = briefClient('implementation');
    client.createCodingRun.mockResolvedValueOnce(blocked);
    render(<BriefPanel client={client} projectId="p" refreshKey="t0" />);
    await userEvent.click(await screen.findByRole('button', { name: 'Build locally' }));
    await userEvent.click(await screen.findByRole('button', { name: 'Override & proceed' }));
    const dialog = await screen.findByRole('dialog', { name: 'Override the spec-first handoff gate?' });
    const confirm = within(dialog).getByRole('button', { name: 'Override & proceed' });
    await userEvent.type(within(dialog).getByRole('textbox', { name: 'Override rationale' }), '   ');
    expect(confirm).toBeDisabled();
    await userEvent.type(within(dialog).getByRole('textbox', { name: 'Override rationale' }), 'critic is wrong here  ');
    await userEvent.click(confirm);
    expect(await screen.findByText('Coding run run-1 created — phase awaiting-plan-approval.')).toBeInTheDocument();
    expect(client.createCodingRun).toHaveBeenLastCalledWith('p', 'spec-first', {
      override: true,
      overrideReason: 'critic is wrong here',
      actor: 'operator',
    });
  });

  it('launches the Build pipeline with the session as brief, and shows a refused handoff', async () => {
    const client = briefClient('implementation');
    client.createCodingRun.mockRejectedValueOnce(new Error('engine refused'));
    const onBuildLaunched = vi.fn();
    render(<BriefPanel client={client} projectId="p" refreshKey="t0" onBuildLaunched={onBuildLaunched} />);
    await userEvent.click(await screen.findByRole('button', { name: 'Launch Build pipeline' }));
    expect(await screen.findByText('Build run build-1 started — phase awaiting-spec-approval.')).toBeInTheDocument();
    expect(client.createBuildRun).toHaveBeenCalledWith('p', 'brief-1');
    expect(onBuildLaunched).toHaveBeenCalledWith('build-1');
    await userEvent.click(screen.getByRole('button', { name: 'Build locally' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('engine refused');
  });

  it('drops a brief answer that a newer refresh overtook', async () => {
    const answers: ((s: BriefSession) => void)[] = [];
    const client = {
      ...briefClient(null),
      getBriefState: vi.fn(() => new Promise<BriefSession>((resolve) => answers.push(resolve))),
    };
    const { rerender } = render(<BriefPanel client={client} projectId="p" refreshKey="a" />);
    rerender(<BriefPanel client={client} projectId="p" refreshKey="b" />);
    await act(async () => answers[1](session('acceptance')));
    await act(async () => answers[0](session('discovery')));
    expect(screen.getByText('Acceptance').closest('li')).toHaveAttribute('aria-current', 'step');
  });
});
