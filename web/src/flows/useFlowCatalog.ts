import type { Client } from '../api';
import { useEngineRead } from '../ui/views';
import type { CatalogOption, FlowNodeCatalog } from './model/catalog';

export type FlowCatalogClient = Pick<Client, 'modelsInstalled' | 'getSkills' | 'getAgents' | 'listDashboards'>;

const emptyOnFailure = <T>(request: () => Promise<T[]>): Promise<T[]> => request().catch(() => []);

/** Loads the pickable models, skills, agents and dashboards once; a failed list counts as empty. */
export async function loadFlowCatalog(client: FlowCatalogClient): Promise<FlowNodeCatalog> {
  const option = (id: string, label: string | undefined): CatalogOption => ({ id, label: label || id });
  const [models, skills, agents, dashboards] = await Promise.all([
    emptyOnFailure(async () => (await client.modelsInstalled()).models.map((m) => option(m.name, m.name))),
    emptyOnFailure(async () => (await client.getSkills()).skills.map((s) => option(s.id, s.title))),
    emptyOnFailure(async () => (await client.getAgents()).agents.map((a) => option(a.id, a.title))),
    emptyOnFailure(async () => (await client.listDashboards()).dashboards.map((d) => option(d.id, d.name))),
  ]);
  return { models, skills, agents, dashboards };
}

export function useFlowCatalog(client: FlowCatalogClient): FlowNodeCatalog | undefined {
  // Every list fails soft into an empty one, so the whole load cannot fail.
  return useEngineRead(() => loadFlowCatalog(client), [client]).data;
}
