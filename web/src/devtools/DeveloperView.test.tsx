import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { CallRequest, CallResponse, ToolEvent } from '../api';
import { DeveloperView } from './DeveloperView';

const event = (id: string, kind: string, data: unknown): ToolEvent => ({ RequestID: id, Kind: kind, Data: data });

function cockpit(call: (req: CallRequest) => Promise<CallResponse>, activity: ToolEvent[] = []) {
  const client = { call: vi.fn(call) };
  const view = render(<DeveloperView client={client} activity={activity} engineState="ready" />);
  const request = screen.getByRole('region', { name: 'request and result' });
  const args = within(request).getByLabelText('arguments (JSON)');
  return {
    client,
    view,
    request,
    args,
    submit: () => userEvent.click(within(request).getByRole('button', { name: 'submit' })),
  };
}

describe('DeveloperView', () => {
  it('sends the defaults with a fresh request id and shows the result', async () => {
    const { client, request, submit } = cockpit(async (req) => ({
      ok: true,
      result: { RequestID: req.requestId, Tool: req.tool, Content: 'CLASS zcl_demo_class', IsError: true, Events: [] },
    }));
    expect(within(request).getByText('No request submitted yet.')).toBeInTheDocument();
    await submit();
    const sent = client.call.mock.calls[0][0];
    expect(sent).toEqual({
      requestId: expect.stringMatching(/^req-[0-9a-f]{12}$/),
      scope: 'code',
      tool: 'GetClass',
      arguments: { class_name: 'ZCL_DEMO_CLASS' },
    });
    expect(within(request).getByText('CLASS zcl_demo_class')).toBeInTheDocument();
    expect(within(request).getByText('tool error')).toBeInTheDocument();
  });

  it.each([
    ['{bad', null],
    ['[1]', null],
    ['', {}],
  ])('arguments %j send %j', async (text, sent) => {
    const { client, request, args, submit } = cockpit(async () => ({ ok: true }));
    await userEvent.clear(args);
    if (text)
      await userEvent.type(
        args,
        text.replace(/[[{]/g, (c) => c + c),
      );
    await submit();
    if (sent === null) {
      expect(client.call).not.toHaveBeenCalled();
      expect(within(request).getByRole('alert')).toHaveTextContent('arguments must be valid JSON');
    } else {
      expect(client.call.mock.calls[0][0].arguments).toEqual(sent);
      expect(within(request).getByText('No result.')).toBeInTheDocument();
    }
  });

  it.each([
    [{ ok: false, error: 'engine unavailable' }, ['Availability error', 'engine unavailable']],
    [
      {
        ok: false,
        denial: {
          RequestID: 'r',
          Scope: 'code',
          Tool: 'EditSource',
          Reason: 'safety-blocked',
          Detail: 'production system',
        },
      },
      ['Denied — safety-blocked', 'production system'],
    ],
  ] as [CallResponse, string[]][])('shows %o as a result', async (answer, texts) => {
    const { request, submit } = cockpit(async () => answer);
    await submit();
    for (const text of texts) expect(within(request).getByText(text)).toBeInTheDocument();
  });

  it('shows a call that cannot reach the engine as an availability error and keeps the fields', async () => {
    const { request, args, submit } = cockpit(async () => {
      throw new TypeError('Failed to fetch');
    });
    await userEvent.clear(within(request).getByLabelText('tool'));
    await userEvent.type(within(request).getByLabelText('tool'), 'GetTable');
    await submit();
    expect(within(request).getByText('Availability error')).toBeInTheDocument();
    expect(within(request).getByText('Failed to fetch')).toBeInTheDocument();
    expect(within(request).getByLabelText('tool')).toHaveValue('GetTable');
    expect(args).toHaveValue('{"class_name": "ZCL_DEMO_CLASS"}');
  });

  it("appends a call's events to the frame's activity, which replaces them when it changes", async () => {
    const first = [event('req-1', 'tool_call', { tool: 'GetTable' })];
    const { view, submit } = cockpit(
      async (req) => ({
        ok: true,
        result: {
          RequestID: req.requestId,
          Tool: req.tool,
          Content: '',
          IsError: false,
          Events: [event('req-2', 'tool_result', 42)],
        },
      }),
      first,
    );
    const activity = screen.getByRole('region', { name: 'agent activity stream' });
    await submit();
    expect(
      within(activity)
        .getAllByRole('listitem')
        .map((li) => li.textContent),
    ).toEqual(['req-1 tool_call {"tool":"GetTable"}', 'req-2 tool_result 42']);
    view.rerender(<DeveloperView client={{ call: vi.fn() }} activity={[]} engineState="ready" />);
    expect(within(activity).getByText('No events yet.')).toBeInTheDocument();
  });

  it('disables submit while the engine is down and names its state', () => {
    render(<DeveloperView client={{ call: vi.fn() }} activity={[]} engineState="stopped" />);
    expect(screen.getByRole('button', { name: 'engine stopped' })).toBeDisabled();
  });
});
