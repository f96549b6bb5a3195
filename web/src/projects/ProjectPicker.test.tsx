import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { Project } from '../api';
import { ProjectPicker } from './ProjectPicker';

const demo: Project = { id: 'proj-demo', name: 'Demo Spec', path: '/tmp/orvia-projects/Demo_Spec' };

function pickerClient(projects: Project[]) {
  const order: string[] = [];
  return {
    order,
    listProjects: vi.fn(async () => ({ projects })),
    createProject: vi.fn(async (req: { name: string }) => {
      order.push('create');
      return { id: 'proj-new', name: req.name, path: '/tmp/x' };
    }),
    setActiveProject: vi.fn(async (req: { chatId: string; projectId?: string }) => {
      order.push('link');
      return req;
    }),
  };
}

describe('ProjectPicker', () => {
  it('links a picked project to the chat, then reports it', async () => {
    const client = pickerClient([demo]);
    const onSelected = vi.fn(() => client.order.push('selected'));
    render(<ProjectPicker client={client} chatId="c1" onSelected={onSelected} />);
    await userEvent.click(await screen.findByRole('button', { name: /Demo Spec/ }));
    expect(client.setActiveProject).toHaveBeenCalledWith({ chatId: 'c1', projectId: 'proj-demo' });
    expect(onSelected).toHaveBeenCalledWith(demo);
    expect(client.order).toEqual(['link', 'selected']);
  });

  it('creates with the trimmed name, links, then reports; a blank name cannot be submitted', async () => {
    const client = pickerClient([]);
    const onSelected = vi.fn(() => client.order.push('selected'));
    render(<ProjectPicker client={client} chatId="c1" onSelected={onSelected} />);
    expect(await screen.findByText('No projects yet — create one below.')).toBeInTheDocument();
    const field = screen.getByRole('textbox', { name: 'New project name' });
    await userEvent.type(field, '   ');
    expect(screen.getByRole('button', { name: 'Create project' })).toBeDisabled();
    await userEvent.type(field, ' Clean Core RFC {Enter}');
    await waitFor(() => expect(onSelected).toHaveBeenCalled());
    expect(client.createProject).toHaveBeenCalledWith({ name: 'Clean Core RFC' });
    expect(client.order).toEqual(['create', 'link', 'selected']);
  });

  it('selects nothing when linking fails, and shows why', async () => {
    const client = pickerClient([demo]);
    client.setActiveProject.mockRejectedValueOnce(new Error('engine offline'));
    const onSelected = vi.fn();
    render(<ProjectPicker client={client} chatId="c1" onSelected={onSelected} />);
    await userEvent.click(await screen.findByRole('button', { name: /Demo Spec/ }));
    expect(await screen.findByRole('alert')).toHaveTextContent('engine offline');
    expect(onSelected).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: /Demo Spec/ })).toBeEnabled();
  });
});
