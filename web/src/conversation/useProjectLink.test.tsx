import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { Project } from '../api';
import { ProjectPicker } from '../projects';
import { SavesProvider } from '../ui';
import { deferred } from '../testing/deferred';
import { useProjectLink } from './useProjectLink';

const PROJECT: Project = { id: 'p1', name: 'Clean Core RFC', path: '/home/u/projects/clean-core' };

function LinkShown({ rereadLink }: { rereadLink: () => unknown }) {
  const link = useProjectLink({ setActiveProject: vi.fn() }, 'c1', '', rereadLink);
  return <p>{`${link.buildMode ? 'build' : 'chat'}: ${link.projectId || 'none'}`}</p>;
}

describe("a chat's project link", () => {
  it('shows a picked project while its link is on its way, in a chat shown again too, then reads the link', async () => {
    const linked = deferred<{ chatId: string; projectId: string }>();
    const client = {
      listProjects: vi.fn(async () => ({ projects: [PROJECT] })),
      createProject: vi.fn(async () => PROJECT),
      setActiveProject: vi.fn(() => linked.promise),
    };
    const rereadLink = vi.fn();
    const shown = render(
      <SavesProvider explain={String}>
        <ProjectPicker client={client} chatId="c1" onSelected={() => {}} />
      </SavesProvider>,
    );
    await userEvent.click(await screen.findByRole('button', { name: /Clean Core RFC/ }));
    // The chat shown again before the engine answered.
    shown.rerender(
      <SavesProvider explain={String}>
        <LinkShown rereadLink={rereadLink} />
      </SavesProvider>,
    );
    expect(screen.getByText('build: p1')).toBeInTheDocument();
    await act(async () => linked.resolve({ chatId: 'c1', projectId: 'p1' }));
    await waitFor(() => expect(rereadLink).toHaveBeenCalled());
  });
});
