// Saved HTML-report apps: a searchable list on the left, the selected one's page on the right.
import { useState } from 'react';
import type { Dashboard } from '../api';
import { CatalogSearch, catalogMatch } from '../catalog';
import { HTMLPreviewPanel } from '../markdown';
import { DrawnList, Icon, LoadingState } from '../ui';
import { ReadState, useEngineRead, useRowFocusAfterRemoval } from '../ui/views';
import { useDashboards, type DashboardsClient } from './useDashboards';

export interface DashboardsViewProps {
  client: DashboardsClient;
}

const searched = (dashboard: Dashboard) => [dashboard.name, dashboard.title ?? '', dashboard.description ?? ''];

export function DashboardsView({ client }: DashboardsViewProps) {
  const { list, dashboards, saving, selected, error, select, remove } = useDashboards(client);
  const [query, setQuery] = useState('');
  const shown = dashboards.filter((dashboard) => catalogMatch(query, searched(dashboard)));
  const rowFocus = useRowFocusAfterRemoval<HTMLElement>(shown.map((dashboard) => dashboard.id));

  return (
    <div className="dashboards-view">
      <section className="dashboards-list" aria-label="Dashboards list" ref={rowFocus.containerRef} tabIndex={-1}>
        <header className="dashboards-head">
          <h1>
            <Icon name="dashboard" size={18} />
            Dashboards
          </h1>
          <p className="dashboards-hint">Saved HTML-report apps. Click one to preview it.</p>
        </header>
        {saving.length > 0 ? (
          <p className="dashboards-hint" role="status">
            Saving {saving.map((name) => `“${name}”`).join(', ')}…
          </p>
        ) : null}
        {error ? (
          <p className="dashboards-alert" role="alert">
            {error}
          </p>
        ) : null}
        <CatalogSearch
          value={query}
          onChange={setQuery}
          total={dashboards.length}
          shown={shown.length}
          placeholder="Find a dashboard"
          label="Search dashboards"
        />
        <ReadState read={list} failure="Dashboards could not be loaded." loading={<LoadingState skeleton lines={3} />}>
          {() =>
            dashboards.length === 0 ? (
              <p className="dashboards-hint">No dashboards yet — save one from a chat&apos;s HTML-report preview.</p>
            ) : (
              <DrawnList as="ul" list="dashboards" rows={shown} rowSize={68} className="dashboards-rows">
                {(dashboard) => (
                  <li key={dashboard.id} className="dashboards-row">
                    <button
                      type="button"
                      className="dashboards-select"
                      data-row-focus
                      aria-current={dashboard.id === selected?.id ? 'true' : undefined}
                      onClick={() => select(dashboard.id)}
                    >
                      <span className="dashboards-name">{dashboard.name}</span>
                      {dashboard.description ? (
                        <span className="dashboards-description">{dashboard.description}</span>
                      ) : null}
                    </button>
                    <button
                      type="button"
                      className="icon-button"
                      aria-label={`Delete ${dashboard.name}`}
                      title={`Delete ${dashboard.name}`}
                      onClick={() => {
                        rowFocus.removing(dashboard.id);
                        void remove(dashboard.id);
                      }}
                    >
                      <Icon name="trash" size={16} />
                    </button>
                  </li>
                )}
              </DrawnList>
            )
          }
        </ReadState>
      </section>
      <section className="dashboards-preview" aria-label="Dashboard preview">
        {selected ? (
          <DashboardPage key={selected.id} client={client} dashboard={selected} onClose={() => select(null)} />
        ) : (
          <p className="dashboards-none">Select a dashboard to preview it.</p>
        )}
      </section>
    </div>
  );
}

/** The selected dashboard's page; drawn afresh per dashboard, so no other one's page shows meanwhile. */
function DashboardPage({
  client,
  dashboard,
  onClose,
}: {
  client: DashboardsClient;
  dashboard: Dashboard;
  onClose: () => void;
}) {
  const page = useEngineRead(() => client.getDashboardHTML(dashboard.id), [client, dashboard.id]);
  return (
    <ReadState
      read={page}
      failure={`${dashboard.name} could not be loaded`}
      loading={<HTMLPreviewPanel html="" title={dashboard.name} onClose={onClose} />}
    >
      {(shown) => <HTMLPreviewPanel html={shown.html} title={dashboard.name} onClose={onClose} />}
    </ReadState>
  );
}
