import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { PageHeader } from './PageHeader';
import { EmptyState, ErrorState, LoadingState } from './ViewState';

describe('view states', () => {
  it('PageHeader: heading, subtitle and actions', () => {
    render(
      <PageHeader title="Skills" actions={<button>New skill</button>}>
        What the agent can do
      </PageHeader>,
    );
    expect(screen.getByRole('heading', { level: 1, name: 'Skills' })).toBeInTheDocument();
    expect(screen.getByText('What the agent can do')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'New skill' })).toBeInTheDocument();
  });

  it('EmptyState: glyph, title, body and a primary action', async () => {
    const onClick = vi.fn();
    const { container } = render(
      <EmptyState title="No dashboards yet" action={{ label: 'Create one', onClick }}>
        Ask the agent for a dashboard.
      </EmptyState>,
    );
    expect(container.querySelector('svg.lucide-network')).toHaveAttribute('width', '24');
    expect(screen.getByRole('heading', { name: 'No dashboards yet' })).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Create one' }));
    expect(screen.getByRole('button', { name: 'Create one' })).toHaveClass('btn-primary');
    expect(onClick).toHaveBeenCalledTimes(1);
  });

  it('ErrorState: an alert whose title always carries the warning glyph', async () => {
    const onClick = vi.fn();
    render(<ErrorState title="Mind is unavailable." detail="timeout" retry={{ label: 'Retry', onClick }} />);
    const alert = screen.getByRole('alert');
    expect(alert).toHaveTextContent('Mind is unavailable.');
    expect(alert).toHaveTextContent('timeout');
    const glyph = alert.querySelector('svg')!;
    expect(glyph).toHaveAttribute('width', '20');
    expect(glyph.nextElementSibling).toHaveTextContent('Mind is unavailable.');
    await userEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(onClick).toHaveBeenCalledTimes(1);
  });

  it.each([
    [{}, 'Loading…', 0],
    [{ label: 'Loading Mind…', skeleton: true, lines: 5 }, 'Loading Mind…', 5],
    [{ skeleton: true, lines: 0 }, 'Loading…', 1],
    [{ skeleton: true, cards: true, lines: 2 }, 'Loading…', 2],
  ])('LoadingState %j announces %s with %i placeholders', (props, label, placeholders) => {
    const { container } = render(<LoadingState {...props} />);
    const status = screen.getByRole('status');
    expect(status).toHaveAttribute('aria-live', 'polite');
    expect(status).toHaveTextContent(label);
    const selector = 'cards' in props ? '.skeleton-card' : ':scope > .skeleton-line';
    expect(status.querySelectorAll(selector)).toHaveLength(placeholders);
    if (!('skeleton' in props)) expect(container.querySelector('svg.lucide-loader-circle')).not.toBeNull();
  });
});
