// The saved dashboards and the selected one (whose page the preview reads). A dashboard whose
// delete is on its way is not listed, whatever a read answers meanwhile; those whose save (from a
// chat's report) is on its way are named, and the list is read again once each ended.
import { useCallback, useMemo, useState } from 'react';
import type { Client, Dashboard } from '../api';
import { useKeptCopies, useSaves } from '../ui';
import { useEngineRead } from '../ui/views';
import { SAVING_DASHBOARDS } from './savingKey';

export type DashboardsClient = Pick<Client, 'listDashboards' | 'getDashboardHTML' | 'deleteDashboard'>;

const NO_DASHBOARDS: Dashboard[] = [];
/** The deletes on their way, by dashboard id. */
const DELETING = 'dashboards:delete';

export function useDashboards(client: DashboardsClient) {
  const [selectedId, setSelectedId] = useState<string | null>(null);
  // Why the last delete failed.
  const [error, setError] = useState('');
  const saves = useSaves();
  const list = useEngineRead(() => client.listDashboards(), [client]);
  const { data: listed, reload } = list;
  const deleting = useKeptCopies<null>(DELETING, reload);
  const savingCopies = useKeptCopies<string>(SAVING_DASHBOARDS, reload);
  const saving = useMemo(() => [...savingCopies.values()].map((copy) => copy.value), [savingCopies]);
  const dashboards = useMemo(
    () => (listed?.dashboards ?? NO_DASHBOARDS).filter((dashboard) => !deleting.has(dashboard.id)),
    [listed, deleting],
  );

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
        keep: { key: `${DELETING}/${id}`, value: null, whileSaving: true },
      });
      if (!outcome) return;
      if (!outcome.ok) {
        setError(outcome.text);
        return;
      }
      if (id === selectedId) select(null);
    },
    [client, dashboards, saves, select, selectedId],
  );

  const selected = dashboards.find((dashboard) => dashboard.id === selectedId) ?? null;
  return { list, dashboards, saving, selected, error, select, remove };
}
