import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { ProjectSpec } from '../api';
import { SpecPanel } from './SpecPanel';

const spec = (content: string): ProjectSpec => ({ projectId: 'p', path: 'spec/spec.md', content });

/** Each load waits until released, so a test decides when (and in which order) loads answer. */
function specClient() {
  const loads: ((content: string) => void)[] = [];
  return {
    loads,
    getProjectSpec: vi.fn(() => new Promise<ProjectSpec>((resolve) => loads.push((c) => resolve(spec(c))))),
    saveProjectSpec: vi.fn(async (req: { content: string }) => spec(req.content)),
    saveProjectFile: vi.fn(async (req: { projectId: string; path: string; content: string }) => req),
    revealProject: vi.fn(async () => {}),
  };
}

const release = (client: ReturnType<typeof specClient>, index: number, content: string) =>
  act(async () => client.loads[index](content));

const proposing = 'Here you go.\n\n```spec\n# Applied\n```\n';

describe('SpecPanel', () => {
  it('keeps the applied text when an older reload answers after "Apply to spec"', async () => {
    const client = specClient();
    const { rerender } = render(
      <SpecPanel client={client} projectId="p" lastAssistantText={proposing} refreshKey="a" />,
    );
    await release(client, 0, '# First');
    rerender(<SpecPanel client={client} projectId="p" lastAssistantText={proposing} refreshKey="b" />);
    expect(screen.getByText('The assistant proposed a spec update.')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Apply to spec' }));
    expect(await screen.findByRole('heading', { name: 'Applied' })).toBeInTheDocument();
    expect(client.saveProjectSpec).toHaveBeenCalledWith({ projectId: 'p', content: '# Applied' });
    await release(client, 1, '# Stale reload');
    expect(screen.getByRole('heading', { name: 'Applied' })).toBeInTheDocument();
    expect(screen.queryByRole('heading', { name: 'Stale reload' })).not.toBeInTheDocument();
    expect(screen.getByRole('status')).toHaveTextContent('Saved');
  });

  it('keeps an edit through a refresh, and does not reload when editing ends', async () => {
    const client = specClient();
    const { rerender } = render(<SpecPanel client={client} projectId="p" lastAssistantText="" refreshKey="a" />);
    await release(client, 0, '# Doc');
    await userEvent.click(screen.getByRole('button', { name: 'Edit' }));
    const editor = screen.getByRole('textbox', { name: 'specification editor' });
    await userEvent.type(editor, '\nmy edit');
    rerender(<SpecPanel client={client} projectId="p" lastAssistantText={proposing} refreshKey="b" />);
    expect(editor).toHaveValue('# Doc\nmy edit');
    // No proposal is offered while editing.
    expect(screen.queryByRole('button', { name: 'Apply to spec' })).not.toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.getByRole('heading', { name: 'Doc' })).toBeInTheDocument();
    expect(client.getProjectSpec).toHaveBeenCalledTimes(1);
  });

  it('saves an edit, and shows the empty document text before there is one', async () => {
    const client = specClient();
    render(<SpecPanel client={client} projectId="p" lastAssistantText="" />);
    await release(client, 0, '');
    expect(screen.getByText('No spec yet. Use chat to start drafting it.')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Edit' }));
    await userEvent.type(screen.getByRole('textbox', { name: 'specification editor' }), '# Mine');
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByRole('heading', { name: 'Mine' })).toBeInTheDocument();
    expect(screen.getByRole('status')).toHaveTextContent('Saved');
  });

  it('shows a failed read with "Try again", never the empty document text', async () => {
    const client = specClient();
    client.getProjectSpec.mockImplementationOnce(() => Promise.reject(new Error('engine down')));
    render(<SpecPanel client={client} projectId="p" lastAssistantText="" />);
    expect(await screen.findByRole('heading', { name: 'Spec could not be loaded.' })).toBeInTheDocument();
    expect(screen.getByText('engine down')).toBeInTheDocument();
    expect(screen.queryByText('No spec yet. Use chat to start drafting it.')).not.toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await release(client, 0, '# Back');
    expect(screen.getByRole('heading', { name: 'Back' })).toBeInTheDocument();
    expect(screen.queryByRole('heading', { name: 'Spec could not be loaded.' })).not.toBeInTheDocument();
  });

  it('offers "Save" only for proposed files inside the project', async () => {
    const client = specClient();
    const text = [
      '```code file="src/zcl_a.abap"',
      'CLASS a.',
      '```',
      '```code file="../escape.txt"',
      'x',
      '```',
      '```code',
      'no file',
      '```',
    ].join('\n');
    render(<SpecPanel client={client} projectId="p" lastAssistantText={text} />);
    await release(client, 0, '# Doc');
    expect(screen.getByRole('heading', { name: 'Proposed files' })).toBeInTheDocument();
    const items = screen.getAllByRole('listitem').filter((li) => li.querySelector('code'));
    expect(items.map((li) => li.textContent)).toEqual(['src/zcl_a.abapSave', '../escape.txt']);
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(screen.getByRole('status')).toHaveTextContent('Saved src/zcl_a.abap'));
    expect(client.saveProjectFile).toHaveBeenCalledWith({
      projectId: 'p',
      path: 'src/zcl_a.abap',
      content: 'CLASS a.',
    });
  });

  it('shows a failed reveal in the error line', async () => {
    const client = specClient();
    client.revealProject.mockRejectedValueOnce(new Error('no file manager'));
    render(<SpecPanel client={client} projectId="p" lastAssistantText="" />);
    await userEvent.click(screen.getByRole('button', { name: 'Reveal folder' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('no file manager');
  });
});
