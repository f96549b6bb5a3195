import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { OverlaySettings } from './OverlaySettings';

const global = window as unknown as Record<string, unknown>;

function fakeShell(read: () => Promise<unknown>, write: () => Promise<unknown>) {
  const calls: [string, unknown][] = [];
  global.__ORVIA_SHELL__ = {
    invoke: (command: string, args?: unknown) => {
      calls.push([command, args]);
      return command === 'get_overlay_enabled' ? read() : write();
    },
  };
  return calls;
}

const SWITCH = /Enable the screenshot overlay/;

afterEach(() => {
  delete global.__ORVIA_SHELL__;
  vi.restoreAllMocks();
});

describe('the screenshot overlay switch', () => {
  it('is absent outside the desktop shell', () => {
    const { container } = render(<OverlaySettings />);
    expect(container).toBeEmptyDOMElement();
  });

  it('shows the shell flag and writes a change at once', async () => {
    const calls = fakeShell(
      async () => false,
      async () => null,
    );
    render(<OverlaySettings />);
    await userEvent.click(await screen.findByRole('switch', { name: SWITCH }));
    expect(screen.getByRole('switch', { name: SWITCH })).toBeChecked();
    expect(calls).toEqual([
      ['get_overlay_enabled', undefined],
      ['set_overlay_enabled', { enabled: true }],
    ]);
  });

  it('shows on when the read fails and reverts a refused write with a log record', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    fakeShell(
      () => Promise.reject(new Error('no record')),
      () => Promise.reject(new Error('keyring locked')),
    );
    render(<OverlaySettings />);
    const toggle = await screen.findByRole('switch', { name: SWITCH });
    expect(toggle).toBeChecked();
    await userEvent.click(toggle);
    await waitFor(() => expect(toggle).toBeChecked());
    expect(logged).toHaveBeenCalledWith(
      'set_overlay_enabled failed',
      expect.objectContaining({ message: 'keyring locked' }),
    );
  });
});
