import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { App } from '../App';
import { FakeBridgeClient } from '../fakeBridge';
import { loadAllAreas } from './loadAllAreas';

beforeAll(loadAllAreas);

// The Skills view fails to render; the rest of the frame must not.
vi.mock('../catalog', async (original) => {
  const actual = await original<typeof import('../catalog')>();
  return {
    ...actual,
    SkillsView: () => {
      throw new Error('broken view');
    },
  };
});

describe('a view that throws', () => {
  it('shows its own error state and leaves the frame working', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(<App client={new FakeBridgeClient()} />);
    await userEvent.click(await screen.findByRole('button', { name: 'Skills' }));
    expect(await screen.findByText('Skills is unavailable.')).toBeInTheDocument();

    await userEvent.click(screen.getByRole('button', { name: 'Agents' }));
    expect(screen.getByRole('heading', { name: 'Agents' })).toBeInTheDocument();
    expect(screen.queryByText('Skills is unavailable.')).toBeNull();
  });
});
