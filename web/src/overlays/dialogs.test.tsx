import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ConfirmDialog } from './ConfirmDialog';
import { CopyButton } from './CopyButton';
import { ModalActions } from './ModalActions';
import { PromptDialog } from './PromptDialog';

describe('ConfirmDialog', () => {
  it('puts Cancel first and focused for a destructive action, so Enter only cancels', async () => {
    const calls: string[] = [];
    const user = userEvent.setup();
    render(
      <ConfirmDialog
        open
        tone="danger"
        title="Delete chat?"
        message="This cannot be undone."
        confirmLabel="Delete"
        onConfirm={() => calls.push('confirm')}
        onClose={() => calls.push('close')}
      />,
    );
    const dialog = screen.getByRole('dialog', { name: 'Delete chat?' });
    expect(dialog).toHaveAccessibleDescription('This cannot be undone.');
    const buttons = screen.getAllByRole('button');
    expect(buttons.map((b) => b.textContent)).toEqual(['Cancel', 'Delete']);
    expect(buttons[0]).toHaveFocus();
    expect(buttons[1]).toHaveClass('btn-danger');
    await user.keyboard('{Enter}');
    expect(calls).toEqual(['close']);
  });

  it('confirms, then closes; Escape closes without confirming', async () => {
    const calls: string[] = [];
    const user = userEvent.setup();
    const props = {
      title: 'Publish flow?',
      message: 'It goes live.',
      onConfirm: () => calls.push('confirm'),
      onClose: () => calls.push('close'),
    };
    const { rerender } = render(<ConfirmDialog open {...props} />);
    await user.click(screen.getByRole('button', { name: 'Confirm' }));
    expect(calls).toEqual(['confirm', 'close']);
    rerender(<ConfirmDialog open={false} {...props} />);
    rerender(<ConfirmDialog open {...props} />);
    await user.keyboard('{Escape}');
    expect(calls).toEqual(['confirm', 'close', 'close']);
  });
});

describe('PromptDialog', () => {
  function renderPrompt(
    initialValue: string,
    onConfirm: (value: string) => void = vi.fn(),
    onClose: () => void = vi.fn(),
  ) {
    const props = { title: 'Rename chat', label: 'Chat name', onConfirm, onClose };
    const view = render(<PromptDialog open initialValue={initialValue} {...props} />);
    return {
      ...view,
      reopen: (value: string) => {
        view.rerender(<PromptDialog open={false} initialValue={value} {...props} />);
        view.rerender(<PromptDialog open initialValue={value} {...props} />);
      },
    };
  }

  it('starts from the initial value of each opening', () => {
    const { reopen } = renderPrompt('first');
    expect(screen.getByRole('textbox', { name: 'Chat name' })).toHaveValue('first');
    reopen('second');
    expect(screen.getByRole('textbox', { name: 'Chat name' })).toHaveValue('second');
  });

  it('confirms the trimmed value with Ctrl+Enter, then closes; Enter alone is a new line', async () => {
    const calls: string[] = [];
    const user = userEvent.setup();
    renderPrompt(
      '',
      (value: string) => calls.push(`confirm:${value}`),
      () => calls.push('close'),
    );
    const field = screen.getByRole('textbox', { name: 'Chat name' });
    expect(field).toHaveFocus();
    await user.type(field, '  Q3 close  {Enter}');
    expect(calls).toEqual([]);
    await user.keyboard('{Control>}{Enter}{/Control}');
    expect(calls).toEqual(['confirm:Q3 close', 'close']);
  });

  it('refuses blanks: Confirm stays disabled and Ctrl+Enter does nothing', async () => {
    const onConfirm = vi.fn();
    const user = userEvent.setup();
    renderPrompt('   ', onConfirm);
    expect(screen.getByRole('button', { name: 'Confirm' })).toBeDisabled();
    await user.keyboard('{Control>}{Enter}{/Control}');
    expect(onConfirm).not.toHaveBeenCalled();
  });
});

describe('ModalActions', () => {
  it('keeps the given order, styles unknown variants as ghost and disables loading actions', () => {
    render(
      <ModalActions
        actions={[
          { label: 'Back', onClick: () => {} },
          { label: 'Odd', onClick: () => {}, variant: 'weird' as never },
          { label: 'Save', onClick: () => {}, variant: 'primary', loading: true, icon: 'check' },
        ]}
        helpers={['Saved settings apply at once.']}
        alignRight={false}
      />,
    );
    const buttons = screen.getAllByRole('button');
    expect(buttons.map((b) => b.textContent)).toEqual(['Back', 'Odd', 'Save']);
    expect(buttons[0]).toHaveClass('btn-ghost');
    expect(buttons[1]).toHaveClass('btn-ghost');
    expect(buttons[2]).toBeDisabled();
    expect(buttons[2].querySelector('.spinner')).not.toBeNull();
    expect(buttons[2].querySelector('svg')).toBeNull();
    expect(screen.getByText('Saved settings apply at once.')).toBeInTheDocument();
  });
});

describe('CopyButton', () => {
  it('copies the text of the moment and shows the copied state for 1.2 s', async () => {
    vi.useFakeTimers();
    try {
      const writeText = vi.fn().mockResolvedValue(undefined);
      Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
      let text = 'old';
      render(<CopyButton getText={() => text} label="copy code" />);
      text = 'SELECT 1';
      const button = screen.getByRole('button', { name: 'copy code' });
      await act(async () => button.click());
      expect(writeText).toHaveBeenCalledWith('SELECT 1');
      expect(button).toHaveTextContent('✓ copied');
      act(() => vi.advanceTimersByTime(1199));
      expect(button).toHaveTextContent('✓ copied');
      act(() => vi.advanceTimersByTime(1));
      expect(button).toHaveTextContent('copy');
    } finally {
      vi.useRealTimers();
      Reflect.deleteProperty(navigator, 'clipboard');
    }
  });
});
