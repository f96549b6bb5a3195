import { render } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { ChatTurn } from '../api';
import { useRevealGrace } from '../composer';
import { TurnView } from './TurnView';

// Every prompt and reply bubble calls the reveal tracker once per render, which makes it a render
// counter for the turns.
vi.mock('../composer', async (importOriginal) => {
  const real = await importOriginal<typeof import('../composer')>();
  return { ...real, useRevealGrace: vi.fn(real.useRevealGrace) };
});

const onRegenerate = () => {};
const label = (id: string) => id;

function transcript(turns: ChatTurn[]) {
  return (
    <ul>
      {turns.map((turn, i) => (
        <TurnView
          key={turn.id}
          turn={turn}
          isLast={i === turns.length - 1}
          newest={i >= turns.length - 3}
          busy
          onRegenerate={onRegenerate}
          systemLabelForId={label}
        />
      ))}
    </ul>
  );
}

describe('a streamed change', () => {
  it('renders only the turn it changed', () => {
    const turns: ChatTurn[] = [
      { id: 't1', role: 'user', content: 'one' },
      { id: 't2', role: 'assistant', content: 'first reply' },
      { id: 't3', role: 'user', content: 'two' },
      { id: 't4', role: 'assistant', content: 'So', pending: true },
    ];
    const view = render(transcript(turns));
    const renders = vi.mocked(useRevealGrace);
    expect(renders).toHaveBeenCalledTimes(4);
    renders.mockClear();
    view.rerender(transcript([...turns.slice(0, 3), { ...turns[3], content: 'So far' }]));
    expect(renders).toHaveBeenCalledTimes(1);
  });
});
