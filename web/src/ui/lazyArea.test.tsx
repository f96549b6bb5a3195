import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Suspense } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { ErrorBoundary } from './ErrorBoundary';
import { AreaLoadError, areaPart, lazyArea, lazyComponent } from './lazyArea';

// A boundary's fallback that offers the retry of a failed load.
const tryAgain = (error: unknown, retry: () => void) => (
  <button type="button" onClick={retry}>
    {error instanceof AreaLoadError ? 'Try again' : 'broken'}
  </button>
);

const Greeting = ({ name }: { name: string }) => <p>Hello {name}</p>;

describe('lazy areas', () => {
  it('loads an area once for every caller and keeps the module', async () => {
    const importer = vi.fn(async () => ({ Greeting }));
    const area = lazyArea(importer);
    expect(area.loaded()).toBeUndefined();
    const [first, second] = await Promise.all([area.load(), area.load()]);
    expect(first).toBe(second);
    expect(area.loaded()).toBe(first);
    expect(importer).toHaveBeenCalledTimes(1);
  });

  it('tries a failed load again on the next use', async () => {
    const importer = vi
      .fn<() => Promise<{ Greeting: typeof Greeting }>>()
      .mockRejectedValueOnce(new Error('chunk missing'))
      .mockResolvedValueOnce({ Greeting });
    const area = lazyArea(importer);
    await expect(area.load()).rejects.toThrow('chunk missing');
    await expect(area.load()).resolves.toEqual({ Greeting });
    expect(importer).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['suspends until its area has loaded', false],
    ['renders at once when its area was prefetched', true],
  ])('a lazy component %s', async (_, prefetched) => {
    const area = lazyArea(async () => ({ Greeting }));
    if (prefetched) await area.load();
    const Lazy = lazyComponent(area, (module) => module.Greeting);
    render(
      <Suspense fallback={<p>Loading…</p>}>
        <Lazy name="Ada" />
      </Suspense>,
    );
    if (prefetched) {
      expect(screen.getByText('Hello Ada')).toBeInTheDocument();
    } else {
      expect(screen.getByText('Loading…')).toBeInTheDocument();
      expect(await screen.findByText('Hello Ada')).toBeInTheDocument();
    }
  });

  it('counts every part of a shared chunk loaded once any of them has loaded it, each picked once', async () => {
    const chunk = lazyArea(async () => ({ Greeting, other: 1 }));
    const pickGreeting = vi.fn((module: { Greeting: typeof Greeting }) => ({ Greeting: module.Greeting }));
    const greeting = areaPart(chunk, pickGreeting);
    const other = areaPart(chunk, (module) => module.other);
    const arrived = greeting.whenLoaded();
    expect(greeting.loaded()).toBeUndefined();

    await other.load();
    expect(greeting.loaded()).toEqual({ Greeting });
    expect(await arrived).toBe(greeting.loaded());
    expect(await greeting.load()).toBe(greeting.loaded());
    expect(pickGreeting).toHaveBeenCalledTimes(1);
  });

  it('keeps a failed load until a boundary has shown it, and asks again on the next use', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const importer = vi
      .fn<() => Promise<{ Greeting: typeof Greeting }>>()
      .mockRejectedValueOnce(new Error('chunk missing'))
      .mockResolvedValueOnce({ Greeting });
    const Lazy = lazyComponent(lazyArea(importer), (module) => module.Greeting);
    render(
      <ErrorBoundary fallback={tryAgain}>
        <Suspense fallback={<p>Loading…</p>}>
          <Lazy name="Ada" />
        </Suspense>
      </ErrorBoundary>,
    );
    await userEvent.click(await screen.findByRole('button', { name: 'Try again' }));
    expect(await screen.findByText('Hello Ada')).toBeInTheDocument();
    expect(importer).toHaveBeenCalledTimes(2);
  });

  const Farewell = ({ name }: { name: string }) => <p>Bye {name}</p>;
  type Parts = { Greeting: typeof Greeting; Farewell: typeof Farewell };

  it.each([
    ['of one area', (chunk: ReturnType<typeof lazyArea<Parts>>) => [chunk, chunk]],
    [
      'of two parts of one chunk',
      (chunk: ReturnType<typeof lazyArea<Parts>>) => [areaPart(chunk, (m) => m), areaPart(chunk, (m) => m)],
    ],
  ])('brings two failed components %s in one place back on its one "Try again"', async (_, areas) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const importer = vi
      .fn<() => Promise<Parts>>()
      .mockRejectedValueOnce(new Error('chunk missing'))
      .mockResolvedValue({ Greeting, Farewell });
    const [first, second] = areas(lazyArea(importer));
    const Hello = lazyComponent(first, (module) => module.Greeting);
    const Bye = lazyComponent(second, (module) => module.Farewell);
    render(
      <ErrorBoundary fallback={tryAgain}>
        <Suspense fallback={<p>Loading…</p>}>
          <Hello name="Ada" />
          <Bye name="Ada" />
        </Suspense>
      </ErrorBoundary>,
    );
    await userEvent.click(await screen.findByRole('button', { name: 'Try again' }));
    expect(await screen.findByText('Hello Ada')).toBeInTheDocument();
    expect(screen.getByText('Bye Ada')).toBeInTheDocument();
  });
});
