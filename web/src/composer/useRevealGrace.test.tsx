import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useRevealGrace } from './useRevealGrace';

function mockHoverNone(matches: boolean) {
  vi.stubGlobal('matchMedia', (query: string) => ({ matches: query === '(hover: none)' && matches }));
}

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('useRevealGrace', () => {
  it('reveals at once and hides only after the grace period; a new enter cancels the hide', () => {
    vi.useFakeTimers();
    mockHoverNone(false);
    const { result } = renderHook(() => useRevealGrace());
    expect(result.current.revealed).toBe(false);
    act(() => result.current.bind.onPointerEnter());
    expect(result.current.revealed).toBe(true);
    act(() => result.current.bind.onPointerLeave());
    act(() => vi.advanceTimersByTime(5000 - 1));
    expect(result.current.revealed).toBe(true);
    act(() => result.current.bind.onFocus());
    act(() => vi.advanceTimersByTime(5000));
    expect(result.current.revealed).toBe(true);
    act(() => result.current.bind.onBlur());
    act(() => vi.advanceTimersByTime(5000));
    expect(result.current.revealed).toBe(false);
  });

  it('is always revealed on a device that cannot hover', () => {
    mockHoverNone(true);
    const { result } = renderHook(() => useRevealGrace());
    act(() => result.current.bind.onPointerLeave());
    expect(result.current.revealed).toBe(true);
  });

  it('clears a pending hide when the host goes away', () => {
    vi.useFakeTimers();
    mockHoverNone(false);
    const { result, unmount } = renderHook(() => useRevealGrace());
    act(() => result.current.bind.onPointerLeave());
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
