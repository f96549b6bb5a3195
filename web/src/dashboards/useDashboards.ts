// The saved dashboards and the selected one (whose page the preview reads).
import { useCallback, useState } from 'react';
import type { Client, Dashboard } from '../api';
import { useSaves } from '../ui';
import { useEngineRead } from '../ui/views';

export type DashboardsClient = Pick<Client, 'listDashboards' | 'getDashboardHTML' | 'deleteDashboard'>;

const NO_DASHBOARDS: Dashboard[] = [];

export function useDashboards(client: DashboardsClient) {
  const [selectedId, setSelectedId] = useState<string | null>(null);
  // Why the last delete failed.
  const [error, setError] = useState('');
  const saves = useSaves();
  const list = useEngineRead(() => client.listDashboards(), [client]);
  const { data: listed, reload } = list;
  const dashboards = listed?.dashboards ?? NO_DASHBOARDS;

  const select = useCallback((id: string | null) => {
    setSelectedId(id);
    setError('');
  }, []);

  const remove = useCallback(
    async (id: string) => {
      const name = dashboards.find((dashboard) => dashboard.id === id)?.name ?? id;
      const outcome = await saves.run({
        failure: `Dashboard “${name}” not deleted`,
        task: () => client.deleteDashboard(id),
      });
      if (!outcome) return;
      if (!outcome.ok) {
        setError(outcome.text);
        return;
      }
      if (id === selectedId) select(null);
      await reload();
    },
    [client, dashboards, reload, saves, select, selectedId],
  );

  const selected = dashboards.find((dashboard) => dashboard.id === selectedId) ?? null;
  return { list, dashboards, selected, error, select, remove };
}
