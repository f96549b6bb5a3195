import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { App } from '../App';
import { FakeBridgeClient } from '../fakeBridge';
import { loadAllAreas } from './loadAllAreas';
import type { FakeBridgeOptions } from '../fakeBridge';

beforeAll(loadAllAreas);

function bootFrame(options: FakeBridgeOptions = {}, prepare?: (client: FakeBridgeClient) => void) {
  const client = new FakeBridgeClient(options);
  prepare?.(client);
  render(<App client={client} />);
  return client;
}

const bootBanner = () => screen.queryByText(/^failed to load state: /);
const engineBanner = () => screen.queryByText('SAP tools unavailable.');

afterEach(() => vi.useRealTimers());

describe('boot', () => {
  it('rides out a cold start of 59 transport failures without a banner', async () => {
    vi.useFakeTimers();
    const client = bootFrame({}, (c) => {
      const real = c.getState.bind(c);
      let calls = 0;
      vi.spyOn(c, 'getState').mockImplementation(() => {
        calls += 1;
        return calls <= 59 ? Promise.reject(new TypeError('Failed to fetch')) : real();
      });
    });
    await act(() => vi.advanceTimersByTimeAsync(59 * 300 + 50));
    expect(client.getState).toHaveBeenCalledTimes(60);
    expect(bootBanner()).toBeNull();
    expect(screen.getByRole('button', { name: 'Engine ready. Open diagnostics.' })).toBeInTheDocument();
  });

  it('reports an HTTP failure of the state at once, without retrying', async () => {
    const client = bootFrame({}, (c) => {
      vi.spyOn(c, 'getState').mockRejectedValue(Object.assign(new Error('state: 500'), { status: 500 }));
    });
    expect(await screen.findByRole('alert')).toHaveTextContent('failed to load state: state: 500');
    expect(client.getState).toHaveBeenCalledTimes(1);
  });

  it('shows the three failed checks when the readiness probe fails', async () => {
    bootFrame({}, (c) => vi.spyOn(c, 'probeReadiness').mockRejectedValue(new Error('boom')));
    const badge = await screen.findByRole('button', { name: 'Engine issue, 3 problems. Open diagnostics.' });
    await userEvent.click(badge);
    const popover = screen.getByRole('dialog', { name: 'system status' });
    expect(within(popover).getAllByText('Readiness check failed: boom')).toHaveLength(2);
    expect(within(popover).getByText('SAP check skipped because readiness failed.')).toBeInTheDocument();
    expect(within(popover).getAllByRole('button', { name: 'Retry' })).toHaveLength(3);
  });
});

describe('live frames', () => {
  it('moves the engine state and keeps or clears the tool-server path', async () => {
    const client = bootFrame({ engineState: 'unavailable', startupError: 'tov not found', sidecarBinary: '/opt/tov' });
    expect(await screen.findByText(/looked for \/opt\/tov/)).toBeInTheDocument();

    act(() =>
      client.emit({
        kind: 'state',
        state: { state: 'unavailable', personaId: 'p', workspaceId: 'w', startupError: 'tov not found' },
      }),
    );
    expect(screen.getByText(/looked for \/opt\/tov/)).toBeInTheDocument();

    act(() =>
      client.emit({
        kind: 'state',
        state: {
          state: 'unavailable',
          personaId: 'p',
          workspaceId: 'w',
          startupError: 'tov not found',
          sidecarBinary: '',
        },
      }),
    );
    expect(screen.queryByText(/looked for/)).toBeNull();

    act(() => client.emit({ kind: 'state', state: { state: 'cold', personaId: 'p', workspaceId: 'w' } }));
    expect(engineBanner()).toBeNull();

    act(() => client.emit({ kind: 'shutdown', shutdown: true }));
    expect(screen.getByText('The engine has been shut down.')).toBeInTheDocument();
  });

  it('shows the engine as stopped when the desktop shell sees it end, without a shutdown frame', async () => {
    const handlers: ((record: unknown) => void)[] = [];
    const shell = window as unknown as Record<string, unknown>;
    shell.__ORVIA_SHELL__ = {
      invoke: async () => null,
      listen: async (event: string, handler: (record: unknown) => void) => {
        if (event === 'engine-stopped') handlers.push(handler);
        return () => {};
      },
    };
    try {
      bootFrame();
      await screen.findByRole('button', { name: 'Engine ready. Open diagnostics.' });
      await waitFor(() => expect(handlers).toHaveLength(1));
      expect(engineBanner()).toBeNull();
      act(() => handlers[0]({ event: 'engine-stopped', id: 1, payload: {} }));
      expect(screen.getByText('The engine has been shut down.')).toBeInTheDocument();
    } finally {
      delete shell.__ORVIA_SHELL__;
    }
  });

  it('holds a flow run paused at its budget until the banner answers it', async () => {
    const client = bootFrame();
    await screen.findByRole('button', { name: 'Engine ready. Open diagnostics.' });
    act(() =>
      client.emit({
        kind: 'flow-budget-pause',
        budgetPause: { pauseId: 'fp-1', runId: 'run-9', flowName: 'Nightly sync', dim: 'tokens' },
      }),
    );
    const banner = await screen.findByRole('alertdialog', { name: 'Flow run tokens budget exhausted — continue?' });
    await userEvent.click(within(banner).getByRole('button', { name: 'Stop here' }));
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(client.resolvedBudgetPauses).toEqual([{ pauseId: 'fp-1', resume: false }]);
  });

  it.each([
    ['refuses', new Error('resolve budget pause: 500'), 'Budget answer not sent: resolve budget pause: 500'],
    ['never gets', new TypeError('Failed to fetch'), 'Budget answer not sent: Failed to fetch'],
  ])('shows the banner again, saying why, when the engine %s its answer', async (_how, failure, text) => {
    const client = bootFrame({}, (c) => vi.spyOn(c, 'resolveBudgetPause').mockRejectedValue(failure));
    await screen.findByRole('button', { name: 'Engine ready. Open diagnostics.' });
    act(() =>
      client.emit({
        kind: 'flow-budget-pause',
        budgetPause: { pauseId: 'fp-1', runId: 'run-9', flowName: 'Nightly sync', dim: 'tokens' },
      }),
    );
    const name = 'Flow run tokens budget exhausted — continue?';
    await userEvent.click(
      within(await screen.findByRole('alertdialog', { name })).getByRole('button', { name: 'Continue' }),
    );
    const banner = await screen.findByRole('alertdialog', { name });
    expect(within(banner).getByRole('alert')).toHaveTextContent(text);
    expect(within(banner).getByRole('button', { name: 'Continue' })).toBeEnabled();
  });
});

describe('views', () => {
  it('leaves a view whose flag goes off, and hides it from the rail', async () => {
    let flags: Record<string, boolean> = {};
    const client = bootFrame({}, (c) => vi.spyOn(c, 'getFeatureFlags').mockImplementation(async () => ({ flags })));
    await userEvent.click(await screen.findByRole('button', { name: 'Flow' }));
    expect(screen.getByRole('button', { name: 'Flow (active)' })).toHaveAttribute('aria-pressed', 'true');

    flags = { 'ui.view.flow': false, 'ui.view.chat': false };
    await userEvent.click(await screen.findByRole('button', { name: 'Engine ready. Open diagnostics.' }));
    await userEvent.click(
      within(screen.getByRole('dialog', { name: 'system status' })).getByRole('button', { name: 'Refresh' }),
    );
    await waitFor(() => expect(client.getFeatureFlags).toHaveBeenCalledTimes(2));
    expect(
      await screen.findByRole('heading', { name: 'Connect a system to start exploring SAP.' }),
    ).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /^Flow/ })).toBeNull();
  });

  it('creates the view afresh on every switch', async () => {
    bootFrame();
    await userEvent.click(await screen.findByRole('button', { name: 'Skills' }));
    const first = screen.getByRole('heading', { name: 'Skills' });
    await userEvent.click(screen.getByRole('button', { name: 'Agents' }));
    await userEvent.click(screen.getByRole('button', { name: 'Skills' }));
    expect(screen.getByRole('heading', { name: 'Skills' })).not.toBe(first);
  });
});

describe('access mode', () => {
  it('keeps the previous pill pressed and shows the engine text when a switch is refused', async () => {
    bootFrame({}, (c) => vi.spyOn(c, 'setPersona').mockRejectedValue(new Error('persona locked')));
    const pills = await screen.findAllByRole('button', { pressed: false, name: /read-only/ });
    // The chat view's mode switch comes with its later chunk, on a busy machine after the personas.
    await screen.findByRole('button', { name: 'Chat', pressed: true });
    const before = screen.getAllByRole('button', { pressed: true }).map((b) => b.textContent);
    await userEvent.click(pills[0]);
    expect(await screen.findByText('persona locked')).toBeInTheDocument();
    expect(screen.getAllByRole('button', { pressed: true }).map((b) => b.textContent)).toEqual(before);
  });
});

describe('backend error toasts', () => {
  const error = (msg: string) => ({ level: 'error' as const, src: 'backend' as const, msg });

  it('toasts each new error once while the engine is ready', async () => {
    const client = bootFrame();
    await screen.findByRole('button', { name: 'Engine ready. Open diagnostics.' });
    act(() => {
      for (const msg of ['A', 'A', 'B', 'A']) client.pushLog(error(msg));
    });
    const region = screen.getByRole('region', { name: 'Notifications' });
    expect(
      within(region)
        .getAllByText(/^[AB]$/)
        .map((n) => n.textContent),
    ).toEqual(['A', 'B', 'A']);
  });

  it('stays silent while the engine is cold', async () => {
    const client = bootFrame({ engineState: 'cold' });
    await waitFor(() => expect(document.querySelector('.app-shell')).toHaveAttribute('data-engine', 'cold'));
    act(() => client.pushLog(error('quiet')));
    expect(screen.queryByText('quiet')).toBeNull();
    expect(engineBanner()).toBeNull();
  });
});
