import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { OverlayProvider } from '../overlays';
import { FlowNodeDetails } from './editor/FlowNodeDetails';
import { newFlowDraft } from './model/draft';
import { updateConfig } from './model/edit';
import { useFlowCatalog, type FlowCatalogClient } from './useFlowCatalog';

const ANSWERS = {
  modelsInstalled: { models: [{ name: 'llama3' }] },
  getSkills: { skills: [{ id: 's1', title: 'Clean Core' }] },
  getAgents: { agents: [{ id: 'g1', title: 'Reviewer' }] },
  listDashboards: { dashboards: [{ id: 'd1', name: 'Sales' }] },
};
type Operation = keyof typeof ANSWERS;

/** A client whose `failing` operation is refused once, then answers. */
function clientFailingOnce(failing: Operation) {
  const calls = { count: 0 };
  const client = Object.fromEntries(
    Object.entries(ANSWERS).map(([name, answer]) => [
      name,
      vi.fn(() => {
        if (name !== failing) return Promise.resolve(answer);
        calls.count += 1;
        return calls.count === 1 ? Promise.reject(new Error('skills: HTTP 500')) : Promise.resolve(answer);
      }),
    ]),
  ) as unknown as FlowCatalogClient;
  return { client, calls };
}

const EMBED = updateConfig(newFlowDraft('flow-1'), 'v', { vizMode: 'embed' });

function Details({ client, nodeID }: { client: FlowCatalogClient; nodeID: string }) {
  const catalog = useFlowCatalog(client);
  return (
    <OverlayProvider>
      <FlowNodeDetails def={EMBED} nodeID={nodeID} onClose={() => {}} onChange={() => {}} catalog={catalog} />
    </OverlayProvider>
  );
}

const model = () => screen.getByRole('combobox', { name: 'Model' });
const skills = () => screen.getByRole('group', { name: 'Skills' });
const agents = () => screen.getByRole('group', { name: 'Agents' });
const dashboard = () => screen.getByRole('combobox', { name: 'Dashboard' });

describe('useFlowCatalog in the node details', () => {
  it.each<[Operation, string, string, () => HTMLElement, (() => HTMLElement)[]]>([
    ['modelsInstalled', 'a', 'Models could not be loaded.', model, [skills, agents]],
    ['getSkills', 'a', 'Skills could not be loaded.', skills, [model, agents]],
    ['getAgents', 'a', 'Agents could not be loaded.', agents, [model, skills]],
    ['listDashboards', 'v', 'Dashboards could not be loaded.', dashboard, []],
  ])(
    'shows a refused %s as its picker’s failure, and its list after “Try again”',
    async (failing, node, text, picker, beside) => {
      const { client, calls } = clientFailingOnce(failing);
      render(<Details client={client} nodeID={node} />);
      const failure = (await screen.findByRole('heading', { name: text })).closest<HTMLElement>('[role="alert"]')!;
      expect(failure).toHaveTextContent('HTTP 500');
      expect(picker).toThrow();
      // The other lists stand beside the failed one.
      for (const other of beside) expect(other()).toBeInTheDocument();
      await userEvent.click(within(failure).getByRole('button', { name: 'Try again' }));
      expect(calls.count).toBe(2);
      expect(await waitFor(picker)).toBeInTheDocument();
      expect(screen.queryByRole('alert')).toBeNull();
    },
  );
});
