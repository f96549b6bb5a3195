import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ErrorBoundary } from '../ui';
import { StartupErrorFallback } from './StartupErrorFallback';

function Broken(): never {
  throw new Error('bad persisted state');
}

describe('ErrorBoundary', () => {
  it.each([
    ['a node fallback', <p key="n">fallback node</p>, 'fallback node'],
    [
      'a function fallback, given the error',
      (error: unknown) => <p>got {(error as Error).message}</p>,
      'got bad persisted state',
    ],
  ])('shows %s', (_case, fallback, text) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <ErrorBoundary fallback={fallback}>
        <Broken />
      </ErrorBoundary>,
    );
    expect(screen.getByText(text)).toBeInTheDocument();
  });

  it('falls back to the panel error state and leaves healthy children alone', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <>
        <ErrorBoundary>
          <Broken />
        </ErrorBoundary>
        <ErrorBoundary>
          <p>still here</p>
        </ErrorBoundary>
      </>,
    );
    expect(screen.getByRole('alert')).toHaveTextContent('This panel could not be displayed.');
    expect(screen.getByRole('alert')).toHaveTextContent('bad persisted state');
    expect(screen.getByText('still here')).toBeInTheDocument();
  });
});

describe('StartupErrorFallback', () => {
  it('names the failure and reloads on request', async () => {
    const onReload = vi.fn();
    render(<StartupErrorFallback error="not an Error" onReload={onReload} />);
    const panel = screen.getByRole('alert');
    expect(screen.getByRole('heading', { name: 'orvia failed to start' })).toBeInTheDocument();
    expect(panel).toHaveTextContent('The cockpit hit an error while booting.');
    expect(panel.querySelector('pre')).toHaveTextContent('not an Error');
    await userEvent.click(screen.getByRole('button', { name: 'Reload' }));
    expect(onReload).toHaveBeenCalledTimes(1);
  });
});
