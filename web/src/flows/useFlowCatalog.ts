import type { Client } from '../api';
import { useEngineRead } from '../ui/views';
import type { CatalogOption, FlowNodeCatalog } from './model/catalog';

export type FlowCatalogClient = Pick<Client, 'modelsInstalled' | 'getSkills' | 'getAgents' | 'listDashboards'>;

const option = (id: string, label: string | undefined): CatalogOption => ({ id, label: label || id });

/**
 * Reads the pickable models, skills, agents and dashboards once, each on its own: a failed list is
 * that picker's failure (with "Try again"), never an empty list, and leaves the others shown.
 */
export function useFlowCatalog(client: FlowCatalogClient): FlowNodeCatalog {
  const models = useEngineRead(
    async () => (await client.modelsInstalled()).models.map((m) => option(m.name, m.name)),
    [client],
  );
  const skills = useEngineRead(
    async () => (await client.getSkills()).skills.map((s) => option(s.id, s.title)),
    [client],
  );
  const agents = useEngineRead(
    async () => (await client.getAgents()).agents.map((a) => option(a.id, a.title)),
    [client],
  );
  const dashboards = useEngineRead(
    async () => (await client.listDashboards()).dashboards.map((d) => option(d.id, d.name)),
    [client],
  );
  return { models, skills, agents, dashboards };
}
