import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { Note, NoteSummary } from '../api';
import { SessionNotesPanel } from './SessionNotesPanel';

/** Notes per chat; answers can be held back to show what a late answer does. */
function notesClient(byChat: Record<string, NoteSummary[]>) {
  const held: (() => void)[] = [];
  return {
    held,
    sessionNotes: vi.fn(async (chatId: string) => byChat[chatId] ?? []),
    sessionNote: vi.fn(
      (chatId: string, name: string) =>
        new Promise<Note>((resolve) => held.push(() => resolve({ name, content: `# ${chatId} ${name}` }))),
    ),
    deleteSessionNote: vi.fn(async (chatId: string, name: string) => {
      byChat[chatId] = (byChat[chatId] ?? []).filter((note) => note.name !== name);
    }),
  };
}

const rca = { name: 'rca', category: 'finding', summary: 'Job failed at step 2' };

async function openPanel() {
  await userEvent.click(await screen.findByRole('button', { name: /Session notes/ }));
}

describe('SessionNotesPanel', () => {
  it('starts collapsed with the count, and says so when a chat has no notes', async () => {
    const client = notesClient({});
    render(<SessionNotesPanel client={client} chatId="c1" />);
    const head = await screen.findByRole('button', { name: 'Session notes (0)' });
    expect(head).toHaveAttribute('aria-expanded', 'false');
    await openPanel();
    expect(screen.getByText('No notes yet for this chat.')).toBeInTheDocument();
  });

  it('reloads the list when a turn completes', async () => {
    const byChat: Record<string, NoteSummary[]> = { c1: [] };
    const client = notesClient(byChat);
    const { rerender } = render(<SessionNotesPanel client={client} chatId="c1" turnCount={1} />);
    await screen.findByRole('button', { name: 'Session notes (0)' });
    byChat.c1 = [rca];
    rerender(<SessionNotesPanel client={client} chatId="c1" turnCount={2} />);
    expect(await screen.findByRole('button', { name: 'Session notes (1)' })).toBeInTheDocument();
  });

  it('keeps the list and shows the message when a reload fails', async () => {
    const client = notesClient({ c1: [rca] });
    const { rerender } = render(<SessionNotesPanel client={client} chatId="c1" turnCount={1} />);
    await openPanel();
    await screen.findByText('rca');
    client.sessionNotes.mockRejectedValueOnce(new Error('engine busy'));
    rerender(<SessionNotesPanel client={client} chatId="c1" turnCount={2} />);
    expect(await screen.findByText('engine busy')).toBeInTheDocument();
    expect(screen.getByText('rca')).toBeInTheDocument();
  });

  it('closes the reader on a chat change, so delete cannot reach the new chat, and drops the late answer', async () => {
    const client = notesClient({ c1: [rca], c2: [{ ...rca, summary: 'another chat' }] });
    const { rerender } = render(<SessionNotesPanel client={client} chatId="c1" />);
    await openPanel();
    await userEvent.click(await screen.findByRole('button', { name: /rca/ }));
    expect(screen.getByText('Loading note…')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Open' })).toBeDisabled();
    await userEvent.click(screen.getByRole('button', { name: 'Delete note' }));
    expect(screen.getByRole('button', { name: 'Confirm delete' })).toBeInTheDocument();

    rerender(<SessionNotesPanel client={client} chatId="c2" />);
    await screen.findByText('another chat');
    expect(screen.queryByRole('button', { name: 'Confirm delete' })).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Close note' })).not.toBeInTheDocument();
    act(() => client.held.forEach((answer) => answer()));
    await Promise.resolve();
    expect(screen.queryByText('c1 rca')).not.toBeInTheDocument();
    expect(client.deleteSessionNote).not.toHaveBeenCalled();
  });

  it('deletes the open note after confirmation; Cancel keeps it', async () => {
    const client = notesClient({ c1: [rca] });
    render(<SessionNotesPanel client={client} chatId="c1" />);
    await openPanel();
    await userEvent.click(await screen.findByRole('button', { name: /rca/ }));
    act(() => client.held.shift()?.());
    expect(await screen.findByRole('heading', { name: 'c1 rca' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Open' })).toBeEnabled();

    await userEvent.click(screen.getByRole('button', { name: 'Delete note' }));
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(client.deleteSessionNote).not.toHaveBeenCalled();

    await userEvent.click(screen.getByRole('button', { name: 'Delete note' }));
    await userEvent.click(screen.getByRole('button', { name: 'Confirm delete' }));
    expect(client.deleteSessionNote).toHaveBeenCalledWith('c1', 'rca');
    await waitFor(() => expect(screen.getByText('No notes yet for this chat.')).toBeInTheDocument());
    expect(screen.queryByRole('button', { name: 'Close note' })).not.toBeInTheDocument();
  });

  it('shows a failed delete in the reader and keeps the note', async () => {
    const client = notesClient({ c1: [rca] });
    client.deleteSessionNote.mockRejectedValueOnce(new Error(''));
    render(<SessionNotesPanel client={client} chatId="c1" />);
    await openPanel();
    await userEvent.click(await screen.findByRole('button', { name: /rca/ }));
    act(() => client.held.shift()?.());
    await userEvent.click(await screen.findByRole('button', { name: 'Delete note' }));
    await userEvent.click(screen.getByRole('button', { name: 'Confirm delete' }));
    expect(await screen.findByText('failed to delete note')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Retry' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /rca/ })).toBeInTheDocument();
  });
});
