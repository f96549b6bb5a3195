import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { SaveDashboardDialog } from './SaveDashboardDialog';

/** A save whose outcome the test decides. */
function heldSave() {
  const pending: { resolve(): void; reject(err: Error): void }[] = [];
  const onSave = vi.fn(
    (_name: string, _description: string) => new Promise<void>((resolve, reject) => pending.push({ resolve, reject })),
  );
  return { onSave, settle: () => pending[pending.length - 1] };
}

const nameField = () => screen.getByRole('textbox', { name: 'Dashboard name' });
const saveButton = () => screen.getByRole('button', { name: /^Sav/ });

describe('SaveDashboardDialog', () => {
  it('seeds the name from the report, refuses a blank name and sends both fields trimmed', async () => {
    const user = userEvent.setup();
    const { onSave, settle } = heldSave();
    const onClose = vi.fn();
    render(<SaveDashboardDialog open reportTitle="Fit-Gap" onSave={onSave} onClose={onClose} />);
    expect(screen.getByRole('dialog', { name: 'Save as dashboard' })).toBeInTheDocument();
    expect(nameField()).toHaveValue('Fit-Gap');

    await user.clear(nameField());
    await user.type(nameField(), '   {Enter}');
    expect(saveButton()).toBeDisabled();
    expect(onSave).not.toHaveBeenCalled();

    await user.type(nameField(), ' Gaps Q3 ');
    await user.type(screen.getByRole('textbox', { name: 'Dashboard description' }), '  three gaps ');
    await user.click(saveButton());
    expect(onSave).toHaveBeenCalledWith('Gaps Q3', 'three gaps');
    settle().resolve();
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
  });

  it('while saving locks everything and ignores Escape; a failure shows its message and keeps the fields', async () => {
    const user = userEvent.setup();
    const { onSave, settle } = heldSave();
    const onClose = vi.fn();
    render(<SaveDashboardDialog open reportTitle="Fit-Gap" onSave={onSave} onClose={onClose} />);
    await user.type(screen.getByRole('textbox', { name: 'Dashboard description' }), 'notes');
    await user.click(saveButton());

    expect(screen.getByRole('button', { name: 'Saving…' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Cancel' })).toBeDisabled();
    expect(nameField()).toBeDisabled();
    await user.keyboard('{Escape}');
    expect(onClose).not.toHaveBeenCalled();

    settle().reject(new Error('dashboard store is read-only'));
    expect(await screen.findByRole('alert')).toHaveTextContent('dashboard store is read-only');
    expect(nameField()).toHaveValue('Fit-Gap');
    expect(screen.getByRole('textbox', { name: 'Dashboard description' })).toHaveValue('notes');
    expect(saveButton()).toBeEnabled();
    expect(onClose).not.toHaveBeenCalled();
  });

  it('starts afresh at every opening', async () => {
    const user = userEvent.setup();
    const onSave = vi.fn().mockRejectedValue(new Error('disk full'));
    const props = { reportTitle: 'Report A', onSave, onClose: () => {} };
    const { rerender } = render(<SaveDashboardDialog open {...props} />);
    await user.type(nameField(), ' edited');
    await user.click(saveButton());
    await screen.findByRole('alert');

    rerender(<SaveDashboardDialog open={false} {...props} />);
    rerender(<SaveDashboardDialog open {...props} reportTitle="Report B" />);
    expect(nameField()).toHaveValue('Report B');
    expect(screen.getByRole('textbox', { name: 'Dashboard description' })).toHaveValue('');
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
