// The connectors view: browse what each connector offers, open a resource and normalise it.
import { useState } from 'react';
import { CatalogSearch, catalogMatch } from '../catalog';
import { type ConnectorResourceView, messageOf } from '../api';
import { DrawnList, EmptyState, ErrorState, isWebAddress, PageHeader } from '../ui';
import { ReadState } from '../ui/views';
import { connectorStatus, tileFamily, tileLetter } from './model/tiles';
import { useConnectorBrowser, type ConnectorBrowserClient } from './useConnectorBrowser';
import './connectors.css';

export interface ConnectorsViewProps {
  client: ConnectorBrowserClient;
  onOpenSettings: () => void;
}

export function ConnectorsView({ client, onOpenSettings }: ConnectorsViewProps) {
  const browser = useConnectorBrowser(client);
  const [query, setQuery] = useState('');
  const shown = browser.connectors.filter((c) =>
    catalogMatch(query, [c.name ?? '', c.id, c.type ?? '', c.kind, c.reason ?? '']),
  );

  return (
    <div className="connectors-view">
      <PageHeader title="Connectors">
        Browse external integrations — Jira tickets, Teams meetings, MCP tools. Configure connectors in{' '}
        <button type="button" className="connectors-settings-link" onClick={onOpenSettings}>
          Settings →
        </button>
      </PageHeader>
      {browser.error ? (
        <p className="connectors-error" role="alert">
          {browser.error}
        </p>
      ) : null}
      {browser.listing.failed ? (
        <ErrorState
          title="Connectors could not be loaded."
          detail={messageOf(browser.listing.error)}
          retry={{ label: 'Try again', onClick: () => void browser.listing.reload() }}
        />
      ) : null}
      {browser.listing.data !== undefined && browser.connectors.length === 0 ? (
        <EmptyState
          title="No connectors configured"
          icon="plug"
          action={{ label: 'Add a connector in Settings →', onClick: onOpenSettings }}
        >
          Connectors bring external work — Jira tickets, Teams meetings, MCP tools — into orvia. Add one in Settings to
          get started.
        </EmptyState>
      ) : browser.connectors.length > 0 ? (
        <div className="connectors-columns">
          <section className="connectors-list" aria-label="Connector list">
            <CatalogSearch
              value={query}
              onChange={setQuery}
              total={browser.connectors.length}
              shown={shown.length}
              placeholder="Search connectors…"
              label="Search connectors"
            />
            {shown.length === 0 ? (
              <p className="connectors-empty">No connectors match “{query}”.</p>
            ) : (
              <DrawnList as="ul" list="connectors" rows={shown} rowSize={52}>
                {(c) => (
                  <li key={c.id}>
                    <button
                      type="button"
                      className="connectors-entry"
                      aria-current={c.id === browser.selected ? 'true' : undefined}
                      onClick={() => browser.select(c.id)}
                    >
                      <span className={`connectors-tile connectors-tile-${tileFamily(c)}`} aria-hidden="true">
                        {tileLetter(c)}
                      </span>
                      <span className="connectors-entry-text">
                        <span className="connectors-entry-name">{c.name || c.id}</span>
                        <span className="connectors-entry-type">{c.type || c.kind || '—'}</span>
                      </span>
                      <span className={c.ready ? 'connectors-chip connectors-chip-ready' : 'connectors-chip'}>
                        {connectorStatus(c)}
                      </span>
                    </button>
                  </li>
                )}
              </DrawnList>
            )}
          </section>
          <ConnectorDetail browser={browser} />
        </div>
      ) : null}
    </div>
  );
}

function ConnectorDetail({ browser }: { browser: ReturnType<typeof useConnectorBrowser> }) {
  const { selected, resource, doc } = browser;
  if (!selected) return null;
  return (
    <section className="connectors-detail" aria-label="Resources">
      <ReadState read={browser.resources} failure="Resources could not be loaded.">
        {(resources) => <ResourceList browser={browser} selected={selected} resources={resources} />}
      </ReadState>
      {resource ? (
        <article className="connectors-open" aria-label={resource.title}>
          <h2>{resource.title}</h2>
          {resource.url ? (
            isWebAddress(resource.url) ? (
              <a href={resource.url} target="_blank" rel="noopener noreferrer">
                {resource.url}
              </a>
            ) : (
              <span>{resource.url}</span>
            )
          ) : null}
          {resource.content ? <pre className="connectors-content">{resource.content}</pre> : null}
          <button type="button" className="btn btn-primary" disabled={browser.normalizing} onClick={browser.normalize}>
            {browser.normalizing ? 'Normalizing…' : 'Normalize'}
          </button>
        </article>
      ) : null}
      {doc ? (
        <article className="connectors-doc" aria-label="Normalized document">
          <h3>Normalized — {doc.title}</h3>
          <DrawnList as="div" list={doc.title} rows={doc.sections ?? []} rowSize={120}>
            {(s, i) => (
              <section key={i}>
                <h4>{s.heading}</h4>
                <p className="connectors-doc-body">{s.body}</p>
              </section>
            )}
          </DrawnList>
        </article>
      ) : null}
    </section>
  );
}

function ResourceList({
  browser,
  selected,
  resources,
}: {
  browser: ReturnType<typeof useConnectorBrowser>;
  selected: string;
  resources: ConnectorResourceView[];
}) {
  if (resources.length === 0) return <p className="connectors-empty">No resources.</p>;
  return (
    <DrawnList as="ul" list={selected} rows={resources} rowSize={52} className="connectors-resources">
      {(r) => (
        <li key={r.id}>
          <button
            type="button"
            className="connectors-resource"
            aria-current={r.id === browser.resource?.id ? 'true' : undefined}
            onClick={() => browser.open(r.id)}
          >
            <span className="connectors-resource-kind">{r.kind}</span>
            <span className="connectors-resource-title">{r.title}</span>
            {r.summary ? <span className="connectors-resource-summary">{r.summary}</span> : null}
          </button>
        </li>
      )}
    </DrawnList>
  );
}
