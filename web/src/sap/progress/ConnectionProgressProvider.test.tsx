import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { StreamEvent } from '../../api';
import { FakeBridgeClient } from '../../fakeBridge';
import {
  ConnectionProgressProvider,
  useConnectionProgress,
  useOptionalConnectionProgress,
  progressOverlayArea,
  type ConnectionProgressController,
} from './ConnectionProgressProvider';

// The overlay's chunk is loaded up front, as the idle prefetch does before any run.
beforeAll(() => progressOverlayArea.load());

function fakeSocket() {
  const subscribers = new Set<(event: StreamEvent) => void>();
  return {
    subscribe: vi.fn((cb: (event: StreamEvent) => void) => {
      subscribers.add(cb);
      return () => subscribers.delete(cb);
    }),
    narrate(runId: string, message: string, status: 'start' | 'done' | 'fail' | 'info' = 'info', detail?: string) {
      this.narrateAll(runId, [{ message, status, detail }]);
    },
    narrateAll(
      runId: string,
      steps: { message: string; status?: 'start' | 'done' | 'fail' | 'info'; detail?: string }[],
    ) {
      act(() => {
        for (const { message, status = 'info', detail } of steps) {
          const event: StreamEvent = {
            kind: 'connect-progress',
            connectProgress: { runId, phase: 'p', status, message, detail, atMs: 0 },
          };
          subscribers.forEach((cb) => cb(event));
        }
      });
    },
    get count() {
      return subscribers.size;
    },
  };
}

function mount(client: { subscribe: ReturnType<typeof fakeSocket>['subscribe'] } | FakeBridgeClient) {
  let controller!: ConnectionProgressController;
  function Grab() {
    controller = useConnectionProgress();
    return null;
  }
  const view = render(
    <ConnectionProgressProvider client={client}>
      <Grab />
    </ConnectionProgressProvider>,
  );
  return { view, controller: () => controller };
}

const overlay = () => screen.queryByRole('dialog');
// A plain selector: role queries over hundreds of lines are slow on a loaded machine.
const lines = () => Array.from(screen.getByLabelText('Live log').querySelectorAll('li'), (li) => li.textContent);

describe('ConnectionProgressProvider', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('shows the narration of the active run only, as text, with its glyphs', () => {
    const socket = fakeSocket();
    const { controller } = mount(socket);
    socket.narrate('run-a', 'before any run');
    act(() => controller().begin('run-a', 'Connecting to DEV'));
    expect(overlay()).toHaveAccessibleName('Connecting to DEV');
    socket.narrate('run-a', 'Probing', 'start', 'https://h:44300');
    socket.narrate('run-b', 'another run');
    socket.narrate('run-a', 'Validated', 'done');
    socket.narrate('run-a', '<b>Timed out</b>', 'fail');
    act(() => controller().step('Saving the system row', 'https://h:44300'));
    expect(lines()).toEqual([
      "• Starting — following the bridge's live narration",
      '• Probing https://h:44300',
      '✓ Validated',
      '✕ <b>Timed out</b>',
      '• Saving the system row https://h:44300',
    ]);
    expect(screen.getByText('https://h:44300', { selector: 'li:nth-child(2) em' })).toBeInTheDocument();
  });

  it('keeps the newest 200 of 250 narrated steps', () => {
    const socket = fakeSocket();
    const { controller } = mount(socket);
    act(() => controller().begin('run-a', 'Connecting'));
    socket.narrateAll(
      'run-a',
      Array.from({ length: 250 }, (_, i) => ({ message: `step ${i}` })),
    );
    expect(lines()).toHaveLength(200);
    expect(lines()[0]).toBe('• step 50');
  });

  it('counts seconds and offers the background from the escape delay on, hiding the overlay while the run goes on', () => {
    const socket = fakeSocket();
    const { controller } = mount(socket);
    act(() => controller().begin('run-a', 'Connecting'));
    act(() => vi.advanceTimersByTime(59_000));
    expect(screen.getByText('59s')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Continue in background →' })).toBeNull();
    act(() => vi.advanceTimersByTime(1_000));
    fireEvent.click(screen.getByRole('button', { name: 'Continue in background →' }));
    expect(overlay()).toBeNull();
    // A later failure keeps it hidden; a new run shows again.
    act(() => controller().end({ runId: 'run-a', error: 'Connect failed.' }));
    expect(overlay()).toBeNull();
    act(() => controller().begin('run-b', 'Again'));
    expect(overlay()).toHaveAccessibleName('Again');
  });

  it('shows a failed end with Close, ignores Escape and removes the run on Close', () => {
    const socket = fakeSocket();
    const { controller } = mount(socket);
    act(() => controller().begin('run-a', 'Connecting'));
    act(() => controller().end({ runId: 'run-a', error: 'Connect failed.' }));
    expect(screen.getByRole('alert')).toHaveTextContent('Connect failed.');
    fireEvent.keyDown(screen.getByRole('button', { name: 'Close' }), { key: 'Escape' });
    expect(overlay()).not.toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(overlay()).toBeNull();
  });

  it('ignores the end of a superseded run', () => {
    const socket = fakeSocket();
    const { controller } = mount(socket);
    act(() => controller().begin('run-a', 'First'));
    act(() => controller().begin('run-b', 'Second'));
    act(() => controller().end({ runId: 'run-a' }));
    act(() => controller().end({ runId: 'run-a', error: 'late' }));
    expect(overlay()).toHaveAccessibleName('Second');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('subscribes once, and anew for a new client', () => {
    const first = fakeSocket();
    const second = fakeSocket();
    const { view } = mount(first);
    expect(first.count).toBe(1);
    view.rerender(<ConnectionProgressProvider client={second} />);
    expect(first.count).toBe(0);
    expect(second.count).toBe(1);
  });
});

describe('against the demo engine', () => {
  it('shows the narration of a connect called right after begin', async () => {
    const client = new FakeBridgeClient();
    const { controller } = mount(client);
    await act(async () => {
      controller().begin('run-1', 'Connecting to DEV');
      await client.connectSystem({ runId: 'run-1' });
    });
    expect(lines()).toHaveLength(9);
    expect(lines().at(-1)).toBe('✓ Connected');
  });
});

describe('outside the provider', () => {
  it('throws for the required hook; the optional one does nothing', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useConnectionProgress())).toThrow(
      'useConnectionProgress requires ConnectionProgressProvider',
    );
    const { result } = renderHook(() => useOptionalConnectionProgress(), {
      wrapper: ({ children }: { children: ReactNode }) => <>{children}</>,
    });
    expect(() => {
      result.current.begin('r', 't');
      result.current.step('s');
      result.current.end();
    }).not.toThrow();
    expect(overlay()).toBeNull();
  });
});
