import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { CallRequest, CallResponse } from '../api';
import { DebugPanel } from './DebugPanel';

describe('DebugPanel', () => {
  it('disables every button while a call runs and shows the outcome', async () => {
    let answer!: (response: CallResponse) => void;
    const client = { call: vi.fn(() => new Promise<CallResponse>((resolve) => (answer = resolve))) };
    render(<DebugPanel client={client} />);
    await userEvent.click(screen.getByRole('button', { name: 'Over' }));
    expect(client.call).toHaveBeenCalledWith({
      requestId: expect.stringMatching(/^debug-\d+$/),
      scope: '',
      tool: 'DebuggerStep',
      arguments: { step_type: 'stepOver' },
    });
    expect(screen.getAllByRole('button').every((b) => (b as HTMLButtonElement).disabled)).toBe(true);
    answer({
      ok: true,
      result: { RequestID: 'debug-1', Tool: 'DebuggerStep', Content: '', IsError: true, Events: [] },
    });
    expect(await screen.findByRole('alert')).toHaveTextContent('tool error');
    expect(screen.getByRole('button', { name: 'Call Stack' })).toBeEnabled();
  });

  it('sets a breakpoint only with a program and a line', async () => {
    const client = {
      call: vi.fn(async (_req: CallRequest): Promise<CallResponse> => {
        throw new Error('Failed to fetch');
      }),
    };
    render(<DebugPanel client={client} />);
    const set = screen.getByRole('button', { name: 'Set Breakpoint' });
    expect(set).toBeDisabled();
    await userEvent.type(screen.getByLabelText('Program / Class (e.g. ZCL_DEMO)'), 'ZCL_DEMO');
    await userEvent.clear(screen.getByLabelText('Line'));
    await userEvent.click(set);
    expect(client.call).not.toHaveBeenCalled();
    await userEvent.type(screen.getByLabelText('Line'), '7');
    await userEvent.click(set);
    expect(client.call.mock.calls[0][0]).toMatchObject({
      tool: 'SetBreakpoint',
      arguments: { kind: 'line', program: 'ZCL_DEMO', line: 7 },
    });
    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to fetch');
  });
});
