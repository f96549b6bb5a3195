// The saved dashboards, the selected one and its page. Each selection bumps a mark, so a page
// that answers for an earlier selection is dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import { type Client, type Dashboard, messageOf } from '../api';
import { useSaves } from '../ui';
import { useEngineRead } from '../ui/views';

export type DashboardsClient = Pick<Client, 'listDashboards' | 'getDashboardHTML' | 'deleteDashboard'>;

export function useDashboards(client: DashboardsClient) {
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [html, setHtml] = useState('');
  const [error, setError] = useState('');
  // Why the selected dashboard's page could not be had; it stands where the page would.
  const [pageError, setPageError] = useState('');
  const selection = useRef(0);
  const saves = useSaves();
  const list = useEngineRead(() => client.listDashboards(), [client], {
    onFailure: (err) => setError(messageOf(err)),
  });
  const { data: listed, reload } = list;
  const dashboards: Dashboard[] = listed?.dashboards ?? [];

  useEffect(
    () => () => {
      selection.current += 1;
    },
    [],
  );

  const select = useCallback(
    (id: string | null) => {
      const mark = ++selection.current;
      setSelectedId(id);
      setHtml('');
      setError('');
      setPageError('');
      if (id === null) return;
      client.getDashboardHTML(id).then(
        (page) => mark === selection.current && setHtml(page.html),
        (err: unknown) => mark === selection.current && setPageError(messageOf(err)),
      );
    },
    [client],
  );

  const remove = useCallback(
    async (id: string) => {
      const name = listed?.dashboards?.find((dashboard) => dashboard.id === id)?.name ?? id;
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
    [client, listed, reload, saves, select, selectedId],
  );

  const selected = dashboards.find((dashboard) => dashboard.id === selectedId) ?? null;
  return { dashboards, loading: list.loading, selected, html, error, pageError, select, remove };
}
