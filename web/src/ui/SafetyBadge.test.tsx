import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { SAFETY_EXPLANATIONS, SafetyBadge, safetyMode } from './SafetyBadge';

const LOCKDOWN = SAFETY_EXPLANATIONS['prd-lockdown'];

describe('safetyMode', () => {
  it.each([
    ['guarded-write', true, 'prd-lockdown', LOCKDOWN, 'safety-lockdown', 'alarm'],
    ['read-only', true, 'read-only', SAFETY_EXPLANATIONS['read-only'], 'safety-readonly', 'info'],
    ['guarded-write', false, 'guarded-write', SAFETY_EXPLANATIONS['guarded-write'], 'safety-guarded', 'info'],
    ['custom', false, 'custom', LOCKDOWN, 'safety-lockdown', 'info'],
  ] as const)('label %s with read-only %s works as %s', (label, readOnly, mode, explanation, icon, tone) => {
    expect(safetyMode(label, readOnly)).toEqual({ mode, explanation, icon, tone });
  });
});

describe('SafetyBadge', () => {
  it('is a labelled image without a handler and a button with one', async () => {
    const onClick = vi.fn();
    const { rerender } = render(<SafetyBadge label="guarded-write" readOnly />);
    const name = `prd-lockdown — ${LOCKDOWN}`;
    const image = screen.getByRole('img', { name });
    expect(image).toHaveTextContent('prd-lockdown');
    expect(image).toHaveAttribute('title', name);
    expect(screen.queryByRole('button')).toBeNull();

    rerender(<SafetyBadge label="guarded-write" readOnly onClick={onClick} />);
    await userEvent.click(screen.getByRole('button', { name }));
    expect(onClick).toHaveBeenCalledOnce();
  });
});
