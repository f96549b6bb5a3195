import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ProjectForm } from './ProjectForm';

describe('a project name typed while the last one is being created', () => {
  it.each([
    ['nothing', async () => {}, ''],
    ['more behind it', (field: HTMLElement) => userEvent.type(field, ' RFC'), 'RFC'],
    [
      'another name',
      async (field: HTMLElement) => {
        await userEvent.clear(field);
        await userEvent.type(field, 'Fiori apps');
      },
      'Fiori apps',
    ],
  ])('stays in the field: %s', async (_typed, typeMeanwhile, stays) => {
    let created!: (ok: boolean) => void;
    const onCreate = vi.fn(() => new Promise<boolean>((resolve) => (created = resolve)));
    render(<ProjectForm busy={false} keptKey="probe-project-name" onCreate={onCreate} />);
    const field = screen.getByRole('textbox', { name: 'New project name' });
    await userEvent.type(field, 'Clean Core{Enter}');
    await typeMeanwhile(field);
    await act(async () => created(true));
    expect(onCreate).toHaveBeenCalledWith('Clean Core');
    expect(field).toHaveValue(stays);
  });
});
