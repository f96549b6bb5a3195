// The view tests' setup: a test's look at a toast may come long after the toast appeared.
import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider, useToast, type ToastInput } from './ui/Toast';

function Pusher({ toast }: { toast: ToastInput }) {
  const api = useToast();
  return (
    <button type="button" onClick={() => api.push(toast)}>
      push
    </button>
  );
}

afterEach(() => vi.useRealTimers());

describe('in the view tests', () => {
  it.each([
    ['of the default duration', { variant: 'info', text: 'No systems found.' }],
    ['of its own duration', { variant: 'success', text: 'Connected.', durationMs: 7000 }],
  ] as const)('a toast %s stays until dismissed, however long the test takes', (_case, toast) => {
    vi.useFakeTimers();
    render(
      <ToastProvider>
        <Pusher toast={toast} />
      </ToastProvider>,
    );
    act(() => screen.getByRole('button', { name: 'push' }).click());
    act(() => vi.advanceTimersByTime(10 * 60_000));
    expect(screen.getByText(toast.text)).toBeInTheDocument();
  });
});
