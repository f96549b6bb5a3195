import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { SecretField } from './fields';

function Harness({ initial, onChange }: { initial: string; onChange: (value: string) => void }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <SecretField
        label="API key"
        value={value}
        onChange={(next) => {
          setValue(next);
          onChange(next);
        }}
      />
      <button type="button">elsewhere</button>
    </>
  );
}

const field = () => screen.getByLabelText(/^API key/) as HTMLInputElement;

describe('a secret field', () => {
  it.each<[string, string, (user: ReturnType<typeof userEvent.setup>) => Promise<void>, string]>([
    ['typing after a click replaces a masked key', 'sk-••••abcd', (user) => user.type(field(), 'sk-new'), 'sk-new'],
    [
      'a paste replaces a masked key',
      'sk-••••abcd',
      async (user) => {
        await user.click(field());
        await user.paste('sk-pasted');
      },
      'sk-pasted',
    ],
    ['typing appends to a key typed in clear', 'sk-', (user) => user.type(field(), 'new'), 'sk-new'],
  ])('%s', async (_case, initial, edit, sent) => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    render(<Harness initial={initial} onChange={onChange} />);
    await edit(user);
    expect(onChange).toHaveBeenLastCalledWith(sent);
    expect(onChange.mock.calls.every(([value]) => !String(value).includes('•'))).toBe(true);
    expect(screen.queryByText('(saved — re-type to replace)')).toBeNull();
  });

  it('left untouched, keeps the mask and its hint', async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    render(<Harness initial="sk-••••abcd" onChange={onChange} />);
    await user.click(field());
    expect(field()).toHaveValue('');
    await user.click(screen.getByRole('button', { name: 'elsewhere' }));
    expect(field()).toHaveValue('sk-••••abcd');
    expect(screen.getByText('(saved — re-type to replace)')).toBeInTheDocument();
    expect(onChange).not.toHaveBeenCalled();
  });
});
