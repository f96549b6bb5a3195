import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { BuildEvent, BuildRunView } from '../api';
import { BuildPanel } from './BuildPanel';
import { BuildView } from './BuildView';
import type { BuildViewClient } from './useBuildRun';

const view = (phase: BuildRunView['phase'], extra: Partial<BuildRunView> = {}): BuildRunView => ({
  runId: 'b1',
  projectId: 'proj-1',
  phase,
  status: 'active',
  package: { id: 'b1', projectId: 'proj-1' },
  ...extra,
});

const planGate = view('awaiting-plan-approval', {
  status: 'blocked',
  pendingApproval: { requestId: 'r-plan', kind: 'plan', digest: 'd1' },
});

type Stream = { onEvent: (e: BuildEvent) => void; onSnapshot?: () => void };

/** Scripted views and artifacts; the journal is driven by the test. */
function scripted(shown: BuildRunView, artifacts: Record<string, string> = {}) {
  const stream: Partial<Stream> = {};
  const client = {
    getBuildRun: vi.fn(async () => shown),
    streamBuildRunEvents: vi.fn((_id: string, _after: number, onEvent: Stream['onEvent'], onSnapshot?: () => void) => {
      Object.assign(stream, { onEvent, onSnapshot });
      return () => {};
    }),
    approveBuildRun: vi.fn(async () => shown),
    cancelBuildRun: vi.fn(async () => shown),
    getBuildRunArtifact: vi.fn(async (_id: string, stage: string) => (stage in artifacts ? artifacts[stage] : '')),
  } satisfies BuildViewClient;
  const send = (event: BuildEvent) => act(() => stream.onEvent?.(event));
  return { client, send, snapshot: () => act(() => stream.onSnapshot?.()) };
}

const stepper = () => within(screen.getByRole('list', { name: 'Pipeline stages' }));
const stageStates = () =>
  stepper()
    .getAllByRole('listitem')
    .map((step) => step.dataset.state);
const stageButton = (label: string) => screen.getByRole('button', { name: new RegExp(`^\\d+\\s*${label}`) });

describe('BuildView', () => {
  it('shows a run at the plan gate: five stages done, the planner current, and the gate card', async () => {
    const { client } = scripted(planGate);
    render(<BuildView client={client} runId="b1" onClose={() => {}} />);
    await screen.findByText('awaiting-plan-approval');
    expect(stageStates()).toEqual([...Array(5).fill('done'), 'current', ...Array(4).fill('pending')]);
    expect(stepper().getByText('Task planner').closest('li')).toHaveAttribute('aria-current', 'step');
    const gate = screen.getByRole('group', { name: 'plan approval' });
    expect(within(gate).getByRole('heading')).toHaveTextContent('Approve plan');
    expect(gate).toHaveTextContent('The run is parked at the plan gate.');
    expect(within(gate).getByRole('button', { name: 'Deny & cancel' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Cancel run' })).not.toBeInTheDocument();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent(/^Build run b1$/);
  });

  it.each([
    ['completed', 'Build run b1 completed'],
    ['cancelled', 'Build run b1 cancelled'],
  ] as const)('marks every stage done at %s, with no current stage', async (phase, heading) => {
    const { client } = scripted(view(phase));
    render(<BuildView client={client} runId="b1" onClose={() => {}} />);
    expect(await screen.findByRole('heading', { name: heading })).toBeInTheDocument();
    expect(stageStates()).toEqual(Array(10).fill('done'));
    expect(stepper().queryByRole('listitem', { current: 'step' })).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Cancel run' })).not.toBeInTheDocument();
  });

  it('never makes human approval current and offers cancel when no gate is pending', async () => {
    const { client } = scripted(view('awaiting-final-approval'));
    render(<BuildView client={client} runId="b1" onClose={() => {}} />);
    expect(await screen.findByRole('button', { name: 'Cancel run' })).toBeInTheDocument();
    expect(stageStates().slice(8)).toEqual(['current', 'pending']);
  });

  it('opens one stage at a time, asks for its artifact once and keeps a missing one as none', async () => {
    const user = userEvent.setup();
    const { client, send } = scripted(view('spec'), { brief: '# Business request\n\nOrders over 10k.\n' });
    render(<BuildView client={client} runId="b1" onClose={() => {}} />);
    await screen.findByText('spec', { selector: 'dd' });
    await send({ seq: 4, kind: 'stage.started', phase: 'brief', stage: 'spec', occurredAt: '2026-07-20T10:00:09Z' });

    await user.click(stageButton('Specification'));
    expect(await screen.findByText('10:00:09')).toBeInTheDocument();
    expect(stageButton('Specification')).toHaveAttribute('aria-expanded', 'true');
    await user.click(stageButton('Business request'));
    expect(await screen.findByRole('heading', { name: 'Business request' })).toBeInTheDocument();
    expect(screen.getByText('Stage completed (no events recorded).')).toBeInTheDocument();
    expect(stageButton('Specification')).toHaveAttribute('aria-expanded', 'false');

    await user.click(stageButton('Specification'));
    await user.click(stageButton('Specification'));
    await user.click(stageButton('Specification'));
    expect(client.getBuildRunArtifact.mock.calls.map(([, stage]) => stage)).toEqual(['spec', 'brief']);
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();

    await user.click(stageButton('Domain consistency review'));
    expect(screen.getByText('Stage pending.')).toBeInTheDocument();
  });

  it('shows a refused artifact in its card and asks again on "Try again"', async () => {
    const user = userEvent.setup();
    const { client } = scripted(view('spec'), { brief: '# Business request\n' });
    client.getBuildRunArtifact.mockRejectedValueOnce(new Error('build run artifact: 500'));
    render(<BuildView client={client} runId="b1" onClose={() => {}} />);
    await screen.findByText('spec', { selector: 'dd' });
    await user.click(stageButton('Business request'));
    const failure = await screen.findByRole('alert');
    expect(failure).toHaveTextContent('The Business request artifact could not be loaded.build run artifact: 500');
    await user.click(within(failure).getByRole('button', { name: 'Try again' }));
    expect(await screen.findByRole('heading', { name: 'Business request' })).toBeInTheDocument();
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it('reads a running stage without events as running', async () => {
    const { client } = scripted(view('spec'));
    render(<BuildView client={client} runId="b1" onClose={() => {}} />);
    await screen.findByText('spec', { selector: 'dd' });
    await userEvent.click(stageButton('Specification'));
    expect(screen.getByText('Stage running…')).toBeInTheDocument();
  });

  it('lists each journal sequence once and fetches the view again on every snapshot', async () => {
    const { client, send, snapshot } = scripted(view('spec'));
    render(<BuildView client={client} runId="b1" onClose={() => {}} />);
    await screen.findByText('spec', { selector: 'dd' });
    const ready: BuildEvent = {
      seq: 5,
      kind: 'artifact.ready',
      phase: 'spec',
      stage: 'brief',
      occurredAt: '2026-07-20T10:00:12Z',
      detail: { kind: 'spec', size: 1200 },
    };
    await send(ready);
    await send(ready);
    await userEvent.click(stageButton('Business request'));
    const rows = screen.getAllByText(/spec \(1200 bytes\)/);
    expect(rows).toHaveLength(1);
    expect(rows[0].closest('li')).toHaveAttribute('data-severity', 'warn');
    await snapshot();
    expect(client.getBuildRun).toHaveBeenCalledTimes(2);
  });

  it('answers the gate with its request and digest and shows the answered view, a conflict included', async () => {
    const { client } = scripted(planGate);
    client.approveBuildRun.mockResolvedValueOnce(view('cancelled', { status: 'cancelled' }));
    render(<BuildView client={client} runId="b1" onClose={() => {}} />);
    await userEvent.click(await screen.findByRole('button', { name: 'Deny & cancel' }));
    expect(await screen.findByRole('heading', { name: 'Build run b1 cancelled' })).toBeInTheDocument();
    expect(client.approveBuildRun).toHaveBeenCalledWith('b1', { requestId: 'r-plan', digest: 'd1', approved: false });
    expect(screen.queryByRole('group', { name: 'plan approval' })).not.toBeInTheDocument();
  });

  it('shows a refused control in the error line and keeps the last view', async () => {
    const { client } = scripted(planGate);
    client.approveBuildRun.mockRejectedValueOnce(new Error('build run approve: digest mismatch'));
    render(<BuildView client={client} runId="b1" onClose={() => {}} />);
    await userEvent.click(await screen.findByRole('button', { name: 'Approve plan' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('build run approve: digest mismatch');
    expect(screen.getByRole('group', { name: 'plan approval' })).toBeInTheDocument();
  });

  it('drops what the previous run answers after another run is shown', async () => {
    let release: (v: BuildRunView) => void = () => {};
    const { client } = scripted(view('spec', { runId: 'b2' }));
    client.getBuildRun.mockImplementationOnce(() => new Promise((resolve) => (release = resolve)));
    const { rerender } = render(<BuildView client={client} runId="b1" onClose={() => {}} />);
    rerender(<BuildView client={client} runId="b2" onClose={() => {}} />);
    await screen.findByText('spec', { selector: 'dd' });
    await act(async () => release(view('completed')));
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent(/^Build run b2$/);
  });
});

describe('BuildPanel', () => {
  it('starts a build for the default project and hands its id on', async () => {
    const { client } = scripted(planGate);
    const createBuildRun = vi.fn(async () => view('created', { runId: 'b-new' }));
    const onActive = vi.fn();
    render(<BuildPanel client={{ ...client, createBuildRun }} runId={null} onActive={onActive} onClose={() => {}} />);
    expect(screen.getByRole('heading', { name: 'Build Mode' })).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Start Build' }));
    await waitFor(() => expect(onActive).toHaveBeenCalledWith('b-new'));
    expect(createBuildRun).toHaveBeenCalledWith('default');
  });

  it('shows a refused start on the card and stays there', async () => {
    const { client } = scripted(planGate);
    const createBuildRun = vi.fn(async () => Promise.reject(new Error('build run create: no project')));
    const onActive = vi.fn();
    render(<BuildPanel client={{ ...client, createBuildRun }} runId={null} onActive={onActive} onClose={() => {}} />);
    await userEvent.click(screen.getByRole('button', { name: 'Start Build' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('build run create: no project');
    expect(screen.getByRole('button', { name: 'Start Build' })).toBeEnabled();
    expect(onActive).not.toHaveBeenCalled();
  });
});
