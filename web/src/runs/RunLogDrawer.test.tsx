import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CodingStreamFrame } from '../api';
import { FakeBridgeClient } from '../fakeBridge/FakeBridgeClient';
import { OverlayProvider } from '../overlays';
import { SavesProvider } from '../ui';
import { CodingRunScreen } from './CodingRunScreen';
import { RunLogDrawer } from './RunLogDrawer';
import { type RunLogDrawerClient } from './useRunLogDrawer';

function renderDrawer(client: RunLogDrawerClient, runId: string | null = 'run-implementing') {
  const onShowFullView = vi.fn();
  const props = { client, open: true, runId, onClose: () => {}, onShowFullView };
  const view = render(<RunLogDrawer {...props} />, { wrapper: OverlayProvider });
  return { ...view, onShowFullView, props };
}

const runs = () => within(screen.getByRole('navigation', { name: 'Runs' }));

async function menuOf(runId: string) {
  const row = (await runs().findByRole('button', { name: `Open run ${runId}` })).closest('li')!;
  await userEvent.click(within(row).getByRole('button', { name: 'Run actions' }));
  return within(row)
    .getAllByRole('menuitem')
    .map((item) => item.textContent);
}

describe('RunLogDrawer on the demo engine', () => {
  it('lists the runs newest first and follows the selected one', async () => {
    renderDrawer(new FakeBridgeClient());
    const rows = await runs().findAllByRole('button', { name: /^Open run / });
    expect(rows.map((row) => row.textContent)).toEqual([
      'run-implementiimplementing',
      'run-approvalawaiting-change-approval',
      'run-donecompleted',
    ]);
    const log = screen.getByRole('log');
    expect(await within(log).findByText('[stdout] writing ZDEMO_CLS…')).toBeInTheDocument();
    expect(log).toHaveTextContent('10:00:00 · phase red-ok → implementing');
    expect(screen.getByRole('button', { name: 'Open full view' })).toBeInTheDocument();
  });

  it('takes a new run from the frame as the selection, as a coding-run handoff gives it', async () => {
    const { rerender, props } = renderDrawer(new FakeBridgeClient());
    const open = (runId: string) => runs().findByRole('button', { name: `Open run ${runId}` });
    expect(await open('run-implementing')).toHaveAttribute('aria-current', 'true');
    rerender(<RunLogDrawer {...props} runId="run-done" />);
    expect(await open('run-done')).toHaveAttribute('aria-current', 'true');
    expect(await open('run-implementing')).not.toHaveAttribute('aria-current');
  });

  it.each([
    ['run-approval', ['Review & approve', 'Stop', 'Force stop', 'Delete']],
    ['run-implementing', ['Stop', 'Force stop', 'Delete']],
    ['run-done', ['Restart', 'Delete']],
  ])('offers %s the actions %j', async (runId, items) => {
    renderDrawer(new FakeBridgeClient());
    expect(await menuOf(runId)).toEqual(items);
  });

  it('restarts a finished run and shows the list as it is afterwards', async () => {
    renderDrawer(new FakeBridgeClient());
    await menuOf('run-done');
    await userEvent.click(screen.getByRole('menuitem', { name: 'Restart' }));
    await waitFor(() =>
      expect(runs().getByRole('button', { name: 'Open run run-done' })).toHaveTextContent('implementing'),
    );
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  });

  it('sends a gate to the full view instead of answering it here', async () => {
    const { onShowFullView } = renderDrawer(new FakeBridgeClient());
    await menuOf('run-approval');
    await userEvent.click(screen.getByRole('menuitem', { name: 'Review & approve' }));
    await waitFor(() => expect(onShowFullView).toHaveBeenCalledTimes(1));
  });

  it('shows a failed full-view fetch in the drawer and fetches again on "Try again"', async () => {
    const client = new FakeBridgeClient();
    const fetchRun = client.getCodingRun.bind(client);
    client.getCodingRun = vi.fn().mockRejectedValueOnce(new Error('engine down')).mockImplementation(fetchRun);
    const { onShowFullView } = renderDrawer(client);
    await userEvent.click(await screen.findByRole('button', { name: 'Open full view' }));
    const failure = await screen.findByRole('alert');
    expect(failure).toHaveTextContent('Run run-implementing could not be opened.');
    expect(failure).toHaveTextContent('engine down');
    await userEvent.click(within(failure).getByRole('button', { name: 'Try again' }));
    await waitFor(() => expect(onShowFullView).toHaveBeenCalledTimes(1));
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it('shows a refused run list as a failure with "Try again", never as no runs', async () => {
    const client = new FakeBridgeClient();
    const list = client.listCodingRuns.bind(client);
    client.listCodingRuns = vi.fn().mockRejectedValueOnce(new Error('coding run list: 503')).mockImplementation(list);
    renderDrawer(client);
    const failure = await runs().findByRole('alert');
    expect(failure).toHaveTextContent('Runs could not be loaded.coding run list: 503');
    expect(runs().queryByText('No runs yet')).not.toBeInTheDocument();
    await userEvent.click(within(failure).getByRole('button', { name: 'Try again' }));
    expect(await runs().findByRole('button', { name: 'Open run run-done' })).toBeInTheDocument();
    expect(runs().queryByRole('alert')).not.toBeInTheDocument();
  });

  it('clears completed runs at once, and asks before deleting the checked ones', async () => {
    const user = userEvent.setup();
    renderDrawer(new FakeBridgeClient());
    await runs().findByRole('button', { name: 'Open run run-done' });
    await user.click(screen.getByRole('button', { name: 'Select' }));
    expect(screen.getByRole('button', { name: 'Done' })).toHaveAttribute('aria-pressed', 'true');
    await user.click(screen.getByRole('button', { name: 'Clear completed' }));
    await waitFor(() => expect(runs().queryByRole('button', { name: 'Open run run-done' })).not.toBeInTheDocument());
    expect(screen.queryByRole('dialog', { name: /^Delete/ })).not.toBeInTheDocument();

    expect(screen.getByRole('button', { name: 'Delete selected' })).toBeDisabled();
    await user.click(screen.getByRole('checkbox', { name: 'Select run run-implementing' }));
    await user.click(screen.getByRole('checkbox', { name: 'Select run run-approval' }));
    await user.click(screen.getByRole('button', { name: 'Delete selected (2)' }));
    const confirm = screen.getByRole('dialog', { name: 'Delete 2 runs?' });
    expect(confirm).toHaveAccessibleDescription('This removes the run and its generated source permanently.');
    const [cancel] = within(confirm).getAllByRole('button');
    expect(cancel).toHaveTextContent('Cancel');
    expect(cancel).toHaveFocus();
    await user.click(within(confirm).getByRole('button', { name: 'Delete' }));
    expect(await runs().findByText('No runs yet')).toBeInTheDocument();
  });

  it('asks "Delete run?" for one run from its menu', async () => {
    renderDrawer(new FakeBridgeClient());
    await menuOf('run-done');
    await userEvent.click(screen.getByRole('menuitem', { name: 'Delete' }));
    await userEvent.click(
      within(screen.getByRole('dialog', { name: 'Delete run?' })).getByRole('button', { name: 'Delete' }),
    );
    await waitFor(() => expect(runs().queryByRole('button', { name: 'Open run run-done' })).not.toBeInTheDocument());
  });

  it('does not list a run whose delete is on its way, whatever a read answers meanwhile, in a drawer opened again too', async () => {
    const client = new FakeBridgeClient();
    const remove = client.deleteCodingRun.bind(client);
    let land = () => {};
    client.deleteCodingRun = (id) =>
      new Promise<void>((resolve) => {
        land = resolve;
      }).then(() => remove(id));
    const listed = vi.spyOn(client, 'listCodingRuns');
    const { unmount } = renderDrawer(client);
    await menuOf('run-done');
    await userEvent.click(screen.getByRole('menuitem', { name: 'Delete' }));
    await userEvent.click(
      within(screen.getByRole('dialog', { name: 'Delete run?' })).getByRole('button', { name: 'Delete' }),
    );
    unmount();
    const reads = listed.mock.calls.length;
    renderDrawer(client);
    await waitFor(() => expect(listed.mock.calls.length).toBeGreaterThan(reads));
    expect(await runs().findByRole('button', { name: 'Open run run-implementing' })).toBeInTheDocument();
    expect(runs().queryByRole('button', { name: 'Open run run-done' })).not.toBeInTheDocument();
    const answered = listed.mock.calls.length;
    act(() => land());
    await waitFor(() => expect(listed.mock.calls.length).toBeGreaterThan(answered));
    expect(runs().queryByRole('button', { name: 'Open run run-done' })).not.toBeInTheDocument();
  });

  it('offers no other control of a run while its stop is on its way, and its screen waits for it too', async () => {
    const client = new FakeBridgeClient();
    const stop = client.cancelCodingRun.bind(client);
    let land = () => {};
    client.cancelCodingRun = (id) =>
      new Promise<void>((resolve) => {
        land = resolve;
      }).then(() => stop(id));
    render(
      <SavesProvider explain={String}>
        <RunLogDrawer client={client} open runId="run-implementing" onClose={() => {}} onShowFullView={() => {}} />
        <CodingRunScreen client={client} runId="run-implementing" onClose={() => {}} />
      </SavesProvider>,
      { wrapper: OverlayProvider },
    );
    // Behind the open drawer.
    const approve = await screen.findByRole('button', { name: 'Approve plan', hidden: true });
    await menuOf('run-implementing');
    await userEvent.click(screen.getByRole('menuitem', { name: 'Stop' }));
    expect(approve).toBeDisabled();
    await menuOf('run-implementing');
    expect(screen.getByRole('menuitem', { name: 'Stop' })).toBeDisabled();
    expect(screen.getByRole('menuitem', { name: 'Force stop' })).toBeDisabled();
    expect(screen.getByRole('menuitem', { name: 'Delete' })).toBeEnabled();
    const fetched = vi.spyOn(client, 'getCodingRun');
    act(() => land());
    // The screen reads the run as the stop left it.
    await waitFor(() => expect(fetched).toHaveBeenCalledWith('run-implementing'));
  });

  it('swallows failed actions without an error line', async () => {
    const client = new FakeBridgeClient();
    client.cancelCodingRun = async () => {
      throw new Error('engine down');
    };
    renderDrawer(client);
    await menuOf('run-implementing');
    await userEvent.click(screen.getByRole('menuitem', { name: 'Stop' }));
    await waitFor(() => expect(screen.queryByRole('menu')).not.toBeInTheDocument());
    expect(screen.queryByText(/engine down/)).not.toBeInTheDocument();
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });
});

describe('RunLogDrawer console', () => {
  afterEach(() => vi.useRealTimers());

  /** The demo's list with streams the test drives, one per run. */
  function drivenStreams() {
    const client = new FakeBridgeClient();
    const deliver = new Map<string, (frame: CodingStreamFrame) => void>();
    client.streamCodingRun = vi.fn((runId: string, _after: number, onFrame: (frame: CodingStreamFrame) => void) => {
      deliver.set(runId, onFrame);
      return () => {};
    });
    const send = (runId: string, seq: number, text: string) =>
      act(async () => {
        deliver.get(runId)?.({ seq, kind: 'output', text });
        await new Promise((resolve) => requestAnimationFrame(resolve));
      });
    return { client, send };
  }

  it('empties on a switch and ignores what the previous run still delivers', async () => {
    const { client, send } = drivenStreams();
    renderDrawer(client);
    const log = screen.getByRole('log');
    await send('run-implementing', 1, 'old run line');
    expect(log).toHaveTextContent('[stdout] old run line');

    await userEvent.click(await runs().findByRole('button', { name: 'Open run run-approval' }));
    expect(screen.getByRole('log')).toHaveTextContent('Listening for run activity…');
    await send('run-implementing', 2, 'late line');
    await send('run-approval', 1, 'new run line');
    expect(screen.getByRole('log')).toHaveTextContent(/^\[stdout\] new run line$/);
  });

  it('shows each sequence number once', async () => {
    const { client, send } = drivenStreams();
    renderDrawer(client);
    await send('run-implementing', 1, 'once');
    await send('run-implementing', 1, 'once');
    expect(screen.getAllByText('[stdout] once')).toHaveLength(1);
  });

  it('asks for a selection and streams nothing without one, or while closed', async () => {
    vi.useFakeTimers();
    const { client } = drivenStreams();
    const list = vi.spyOn(client, 'listCodingRuns');
    const { rerender, props } = renderDrawer(client, null);
    expect(screen.getByRole('log')).toHaveTextContent('Select a run to see its log.');
    expect(client.streamCodingRun).not.toHaveBeenCalled();
    // Open, the list is asked for again at each poll; closed, never.
    const openCalls = list.mock.calls.length;
    await act(() => vi.advanceTimersByTimeAsync(3000));
    expect(list.mock.calls.length).toBe(openCalls + 1);
    rerender(<RunLogDrawer {...props} open={false} runId="run-done" />);
    expect(screen.queryByRole('dialog', { name: 'Run logs' })).not.toBeInTheDocument();
    const calls = list.mock.calls.length;
    await act(() => vi.advanceTimersByTimeAsync(3 * 3000));
    expect(list.mock.calls.length).toBe(calls);
    expect(client.streamCodingRun).not.toHaveBeenCalled();
  });
});
