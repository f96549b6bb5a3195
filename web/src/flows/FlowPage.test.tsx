import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { FlowRunResult, FlowRunSummary, FlowWireDef } from '../api';
import { FlowError } from '../api';
import { FakeBridgeClient } from '../fakeBridge';
import { deferred, type Deferred } from '../testing/deferred';
import { stubResizeObserver } from '../testing/resizeObserver';
import { FlowPage } from './FlowPage';
import { FlowRunResultPanel } from './FlowRunResultPanel';
import { FlowHistoryTable } from './FlowHistoryTable';

beforeAll(stubResizeObserver);

// A test may stub the notification facility; the canvas still needs its observer.
afterEach(() => {
  vi.unstubAllGlobals();
  stubResizeObserver();
});

const run = (runId: string, flowId: string, extra: Partial<FlowRunSummary> = {}): FlowRunSummary => ({
  runId,
  flowId,
  status: 'delivered',
  delivered: true,
  ...extra,
});

async function clientWithTwoFlows() {
  const client = new FakeBridgeClient();
  const [briefing] = await client.listFlows();
  await client.registerFlow({ ...briefing, id: 'flow-second', name: 'Second' });
  return client;
}

/** The read fails once, as a refused request, then answers as before. */
function failOnce(client: FakeBridgeClient, read: 'listFlows' | 'flowHistory') {
  const answer = client[read].bind(client) as (...args: unknown[]) => Promise<unknown>;
  const asked = vi.fn().mockRejectedValueOnce(new FlowError('engine busy', 503)).mockImplementation(answer);
  Object.assign(client, { [read]: asked });
  return asked;
}

const flowButton = (name: RegExp) => screen.getByRole('button', { name });

describe('FlowPage', () => {
  it('drops a history answer for a flow no longer selected', async () => {
    const client = await clientWithTwoFlows();
    const answers = new Map([
      ['flow-failed-jobs', deferred<FlowRunSummary[]>()],
      ['flow-second', deferred<FlowRunSummary[]>()],
    ]);
    client.flowHistory = (id) => answers.get(id)!.promise;
    const user = userEvent.setup();
    render(<FlowPage client={client} />);

    await user.click(await screen.findByRole('button', { name: /Failed Jobs Briefing/ }));
    expect(flowButton(/Failed Jobs Briefing/)).toHaveAttribute('aria-pressed', 'true');
    await user.click(flowButton(/Second/));
    await act(async () => answers.get('flow-second')!.resolve([run('run-second', 'flow-second')]));
    await act(async () => answers.get('flow-failed-jobs')!.resolve([run('run-briefing', 'flow-failed-jobs')]));

    const table = screen.getByRole('table', { name: 'Run history' });
    expect(within(table).getByText('run-second')).toBeInTheDocument();
    expect(within(table).queryByText('run-briefing')).toBeNull();
    expect(screen.getByText('Status: paused · cron 0 9 * * *')).toBeInTheDocument();
  });

  it('keeps the newest history of a flow chosen again when its first answer arrives last', async () => {
    const client = await clientWithTwoFlows();
    const answers: Deferred<FlowRunSummary[]>[] = [];
    client.flowHistory = () => {
      answers.push(deferred<FlowRunSummary[]>());
      return answers[answers.length - 1].promise;
    };
    const user = userEvent.setup();
    render(<FlowPage client={client} />);

    await user.click(await screen.findByRole('button', { name: /Failed Jobs Briefing/ }));
    await user.click(flowButton(/Second/));
    await user.click(flowButton(/Failed Jobs Briefing/));
    expect(answers).toHaveLength(3);
    await act(async () => answers[2].resolve([run('run-newer', 'flow-failed-jobs')]));
    await act(async () => answers[0].resolve([run('run-older', 'flow-failed-jobs')]));

    const table = screen.getByRole('table', { name: 'Run history' });
    expect(within(table).getByText('run-newer')).toBeInTheDocument();
    expect(within(table).queryByText('run-older')).toBeNull();
  });

  it('keeps the list read after a publish when the first read answers after it', async () => {
    const client = new FakeBridgeClient();
    const first = deferred<FlowWireDef[]>();
    const listFlows = client.listFlows.bind(client);
    client.listFlows = vi.fn().mockReturnValueOnce(first.promise).mockImplementation(listFlows);
    const user = userEvent.setup();
    render(<FlowPage client={client} />);
    await user.click(screen.getByRole('button', { name: '+ New Flow' }));
    const id = screen.getByText(/^flow-[0-9a-f]{6}$/).textContent!;
    await user.click(screen.getByRole('button', { name: 'Publish v1' }));
    const listed = new RegExp(`^New Flow\\s*${id} · v1$`);
    expect(await screen.findByRole('button', { name: listed })).toBeInTheDocument();
    await act(async () => first.resolve([]));
    expect(screen.getByRole('button', { name: listed })).toBeInTheDocument();
  });

  it('runs a published flow into its history and shows the result', async () => {
    const user = userEvent.setup();
    render(<FlowPage client={new FakeBridgeClient()} onOpenChat={() => {}} />);
    await user.click(await screen.findByRole('button', { name: /Failed Jobs Briefing/ }));
    expect(await screen.findByText('No runs yet.')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Run now' }));

    const result = await screen.findByRole('region', { name: 'Run result' });
    expect(within(result).getByText('delivered')).toHaveAttribute('data-status', 'delivered');
    expect(within(result).getByText('Demo run complete. The flow executed successfully (demo mode).')).toBeVisible();
    expect(within(result).getByRole('button', { name: 'Open in chat' })).toBeVisible();
    const rows = await screen.findAllByRole('row');
    expect(rows).toHaveLength(2);
    expect(within(rows[1]).getByText(/^run-[0-9a-f]{8}$/)).toBeInTheDocument();
    await user.click(within(result).getByRole('button', { name: 'Close result' }));
    expect(screen.queryByRole('region', { name: 'Run result' })).toBeNull();
  });

  it.each([
    {
      what: 'the flow list',
      fail: (client: FakeBridgeClient) => failOnce(client, 'listFlows'),
      reach: async () => {},
      failure: 'Flows could not be loaded.',
      empty: 'No published flows yet.',
      shownAfter: () => screen.findByRole('button', { name: /Failed Jobs Briefing/ }),
    },
    {
      what: "a flow's run history",
      fail: (client: FakeBridgeClient) => failOnce(client, 'flowHistory'),
      reach: async () => {
        await userEvent.click(await screen.findByRole('button', { name: /Failed Jobs Briefing/ }));
      },
      failure: 'Runs could not be loaded.',
      empty: 'No runs yet.',
      shownAfter: () => screen.findByText('No runs yet.'),
    },
  ])(
    'shows $what failing in its place with Try again, not as empty',
    async ({ fail, reach, failure, empty, shownAfter }) => {
      const client = new FakeBridgeClient();
      const asked = fail(client);
      render(<FlowPage client={client} />);
      await reach();
      const alert = await screen.findByRole('alert');
      expect(alert).toHaveTextContent(failure);
      expect(alert).toHaveTextContent('engine busy');
      expect(screen.queryByText(empty)).toBeNull();
      await userEvent.click(within(alert).getByRole('button', { name: 'Try again' }));
      expect(await shownAfter()).toBeInTheDocument();
      expect(asked).toHaveBeenCalledTimes(2);
      expect(screen.queryByText(failure)).toBeNull();
    },
  );

  it('shows a failed publish in the error line and keeps the draft', async () => {
    const client = new FakeBridgeClient();
    client.registerFlow = () => Promise.reject(new FlowError('flow register: 500', 500));
    const user = userEvent.setup();
    render(<FlowPage client={client} />);
    await user.click(screen.getByRole('button', { name: '+ New Flow' }));
    await user.click(screen.getByRole('button', { name: 'Publish v1' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('flow register: 500');
    expect(screen.getByRole('heading', { name: 'New Flow' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Publish v1' })).toBeEnabled();
  });

  it('publishes a new draft, selects it and lists it', async () => {
    const user = userEvent.setup();
    render(<FlowPage client={new FakeBridgeClient()} />);
    await user.click(screen.getByRole('button', { name: '+ New Flow' }));
    const id = screen.getByText(/^flow-[0-9a-f]{6}$/).textContent!;
    await user.click(screen.getByRole('button', { name: 'Publish v1' }));
    const listed = await screen.findByRole('button', { name: new RegExp(`^New Flow\\s*${id} · v1$`) });
    expect(listed).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: 'Run now' })).toBeInTheDocument();
  });

  it('keeps a trial-run failure, and drops a trial result once another draft opened', async () => {
    const client = new FakeBridgeClient();
    const answers = [deferred<FlowRunResult>(), deferred<FlowRunResult>()];
    const bodies: unknown[] = [];
    client.runFlow = (id, workspace, draft) => {
      bodies.push([id, workspace, draft?.id]);
      return answers[bodies.length - 1].promise;
    };
    const user = userEvent.setup();
    render(<FlowPage client={client} />);
    await user.click(screen.getByRole('button', { name: '+ New Flow' }));
    await user.click(screen.getByRole('button', { name: 'Run' }));
    expect(screen.getByText('Running…')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Publish v1' })).toBeDisabled();
    await act(async () => answers[0].reject(new FlowError('no model configured', 400)));
    expect(screen.getByRole('alert')).toHaveTextContent('no model configured');

    await user.click(screen.getByRole('button', { name: 'Run' }));
    await user.click(screen.getByRole('button', { name: '+ New Flow' }));
    await act(async () => answers[1].resolve({ ...run('run-late', 'flow-x'), output: 'late' }));
    expect(screen.queryByText('late')).toBeNull();
    expect(bodies[0]).toEqual(['', undefined, expect.stringMatching(/^flow-/)]);
  });

  it('asks for the notification permission only when a draft is enabled', async () => {
    const requestPermission = vi.fn(async () => 'granted' as const);
    vi.stubGlobal(
      'Notification',
      Object.assign(function Notification() {}, { permission: 'default', requestPermission }),
    );
    const user = userEvent.setup();
    render(<FlowPage client={new FakeBridgeClient()} />);
    await user.click(await screen.findByRole('button', { name: /Failed Jobs Briefing/ }));
    await user.click(screen.getByRole('button', { name: 'Enable' }));
    expect(screen.getByRole('button', { name: 'Pause' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByText(/^Status: enabled/)).toBeInTheDocument();
    expect(requestPermission).not.toHaveBeenCalled();

    await user.click(screen.getByRole('button', { name: '+ New Flow' }));
    await user.click(screen.getByRole('button', { name: 'Enable' }));
    await waitFor(() => expect(requestPermission).toHaveBeenCalledTimes(1));
    expect(screen.getByText(/· v1 · enabled$/)).toBeInTheDocument();
  });
});

describe('FlowRunResultPanel', () => {
  it.each([
    [{ status: 'failed', delivered: false }, 'error', true],
    [{ status: 'Run FAILED', delivered: false, output: 'partial' }, 'error', false],
    [{ status: 'completed', delivered: false }, 'info', false],
    [{ status: 'failed', delivered: true }, 'check', false],
  ])('%j shows the %s icon', (fields, icon, failedBeforeOutput) => {
    render(<FlowRunResultPanel result={{ runId: 'r', flowId: 'f', ...fields }} />);
    const status = screen.getByText(fields.status);
    expect(status).toHaveAttribute('data-status', fields.status);
    expect(status.querySelector('svg')?.getAttribute('data-icon')).toBe(icon);
    expect(screen.getByText(/^No report — this run produced no HTML artifact/)).toBeInTheDocument();
    expect(screen.queryByText('Run failed before producing output.') !== null).toBe(failedBeforeOutput);
    expect(screen.queryByRole('button', { name: 'Close result' })).toBeNull();
  });

  it('shows a report in the preview panel', () => {
    render(<FlowRunResultPanel result={{ ...run('r', 'f'), reportHtml: '<p>hi</p>' }} />);
    const frame = screen.getByTitle('Flow report') as HTMLIFrameElement;
    expect(frame.srcdoc).toContain('data-orvia-theme');
    expect(frame.srcdoc).toContain('<p>hi</p>');
  });
});

describe('FlowHistoryTable', () => {
  it.each([
    [[run('a', 'f'), run('b', 'f', { suppressedReason: 'quiet hours' })], true, true],
    [[run('a', 'f'), run('b', 'f', { suppressedReason: 'quiet hours' })], false, false],
    [[run('a', 'f', { delivered: false })], true, false],
  ])('suppressed column for %j (published %s): %s', (history, published, shown) => {
    render(<FlowHistoryTable history={history} published={published} />);
    expect(screen.queryByRole('columnheader', { name: 'Suppressed' }) !== null).toBe(shown);
  });
});
