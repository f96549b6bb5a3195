import { act, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useEffect } from 'react';
import { ToastProvider, toastTimers, useOptionalToast, useToast, type ToastApi } from './Toast';

/** Hands the provider's API out of the tree, and counts its own renders. */
function Holder({ onApi, onRender }: { onApi: (api: ToastApi) => void; onRender?: () => void }) {
  const api = useToast();
  onRender?.();
  useEffect(() => {
    onApi(api);
  }, [api, onApi]);
  return null;
}

function setup() {
  let api!: ToastApi;
  const onRender = vi.fn();
  render(
    <ToastProvider>
      <Holder onApi={(a) => (api = a)} onRender={onRender} />
    </ToastProvider>,
  );
  const region = () => screen.getByRole('region', { name: 'Notifications' });
  const texts = () =>
    within(region())
      .queryAllByRole('paragraph')
      .map((p) => p.textContent);
  return { api: () => api, onRender, region, texts };
}

// The toasts' own times, on fake timers; the other view tests keep every toast (testSetup.ts).
beforeEach(() => {
  vi.useFakeTimers();
  toastTimers.expire = true;
});
afterEach(() => {
  vi.useRealTimers();
  toastTimers.expire = false;
});

describe('toasts', () => {
  it('go after 4 s by default, after their own duration, or never when 0', () => {
    const { api, texts } = setup();
    act(() => {
      api().push({ variant: 'success', text: 'Saved' });
      api().push({ variant: 'info', text: 'Quick', durationMs: 1000 });
      api().push({ variant: 'error', text: 'Sticky', durationMs: 0 });
    });
    expect(texts()).toEqual(['Saved', 'Quick', 'Sticky']);
    act(() => vi.advanceTimersByTime(1000));
    expect(texts()).toEqual(['Saved', 'Sticky']);
    act(() => vi.advanceTimersByTime(2999));
    expect(texts()).toEqual(['Saved', 'Sticky']);
    act(() => vi.advanceTimersByTime(1));
    expect(texts()).toEqual(['Sticky']);
    act(() => vi.advanceTimersByTime(60_000));
    expect(texts()).toEqual(['Sticky']);
    act(() => screen.getByRole('button', { name: 'Dismiss notification' }).click());
    expect(texts()).toEqual([]);
  });

  it('numbers pushes n, n+1, oldest on top', () => {
    const { api, region, texts } = setup();
    let ids: number[] = [];
    act(() => {
      ids = [api().push({ variant: 'warn', text: 'A' }), api().push({ variant: 'info', text: 'B' })];
    });
    expect(ids).toEqual([1, 2]);
    expect(texts()).toEqual(['A', 'B']);
    expect(region()).toHaveAttribute('aria-live', 'polite');
  });

  it('dismissing early cancels the timer; an unknown id changes nothing', () => {
    const { api, texts } = setup();
    let id = 0;
    act(() => {
      id = api().push({ variant: 'success', text: 'Saved' });
    });
    act(() => api().dismiss(id));
    act(() => api().dismiss(999));
    expect(texts()).toEqual([]);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('marks each variant with a glyph, not colour alone', () => {
    const { api } = setup();
    act(() => {
      api().push({ variant: 'success', text: 's' });
      api().push({ variant: 'warn', text: 'w' });
      api().push({ variant: 'error', text: 'e' });
      api().push({ variant: 'info', text: 'i' });
    });
    expect(screen.getAllByRole('img').map((img) => img.getAttribute('aria-label'))).toEqual([
      'Success',
      'Warning',
      'Error',
      'Information',
    ]);
  });

  it('keeps one API object, so holders are not re-rendered by pushes', () => {
    const { api, onRender } = setup();
    const first = api();
    const renders = onRender.mock.calls.length;
    act(() => {
      first.push({ variant: 'info', text: 'x' });
    });
    expect(api()).toBe(first);
    expect(onRender.mock.calls.length).toBe(renders);
  });

  it('cancels pending timers on unmount', () => {
    let api!: ToastApi;
    const { unmount } = render(
      <ToastProvider>
        <Holder onApi={(a) => (api = a)} />
      </ToastProvider>,
    );
    act(() => {
      api.push({ variant: 'info', text: 'x' });
    });
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('outside a provider', () => {
  it('useToast fails with its message; useOptionalToast gives none', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    function Strict() {
      useToast();
      return null;
    }
    expect(() => render(<Strict />)).toThrow('useToast must be used within a <ToastProvider>');
    let seen: ToastApi | null | undefined;
    function Optional() {
      seen = useOptionalToast();
      return null;
    }
    render(<Optional />);
    expect(seen).toBeNull();
  });
});
