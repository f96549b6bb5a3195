import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { GraphRunStrip } from './GraphRunStrip';
import { initGraphTurnState } from './model/graphTurnState';

const STATE = initGraphTurnState('run-1', {
  objective: 'o',
  workers: [
    { id: 'w1', role: 'researcher', objective: 'find A' },
    { id: 'w3', role: 'analyst', objective: 'combine', dependsOn: ['w1'] },
  ],
});

describe('GraphRunStrip', () => {
  it('shows the phases, the workers and the announced status', () => {
    render(
      <GraphRunStrip
        state={{ ...STATE, phase: 'verify', nodeStatus: { w1: 'succeeded', w3: 'failed' } }}
        expanded={false}
        onExpandChange={vi.fn()}
      />,
    );
    const strip = screen.getByRole('region', { name: 'Dynamic agent graph run' });
    expect(strip).toHaveTextContent('Agent graph');
    expect(screen.getByRole('status')).toHaveTextContent('Verify — running');
    const phases = screen.getAllByRole('listitem').filter((el) => el.classList.contains('graph-phase'));
    expect(phases.map((chip) => `${chip.textContent}:${chip.dataset.state}`)).toEqual([
      'Plan:past',
      'Execute:past',
      'Verify:current',
      'Reduce:later',
      'Synthesize:later',
      'Done:later',
    ]);
    const worker = screen.getByText('analyst · Failed');
    expect(worker).toHaveAttribute('title', 'analyst: combine');
    expect(worker).toHaveStyle({ borderLeft: '4px solid #d97706', borderTop: '2px solid #dc2626' });
  });

  it('toggles the canvas it controls', async () => {
    const onExpandChange = vi.fn();
    const { rerender } = render(<GraphRunStrip state={STATE} expanded={false} onExpandChange={onExpandChange} />);
    const button = screen.getByRole('button', { name: 'Show graph' });
    expect(button).toHaveAttribute('aria-controls', 'graph-canvas-run-1');
    await userEvent.click(button);
    expect(onExpandChange).toHaveBeenCalledExactlyOnceWith(true);
    rerender(<GraphRunStrip state={STATE} expanded onExpandChange={onExpandChange} />);
    expect(screen.getByRole('button', { name: 'Hide graph' })).toHaveAttribute('aria-expanded', 'true');
  });
});
