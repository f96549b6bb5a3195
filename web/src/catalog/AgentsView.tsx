import { useCallback, useMemo, useState } from 'react';
import type { Agent, Client } from '../api';
import { EmptyState } from '../ui';
import { CatalogBody, CatalogCard, CatalogSkeleton, Starters } from './CatalogBody';
import { CatalogFilter } from './CatalogFilter';
import { CatalogSearch } from './CatalogSearch';
import { DetailInspector } from './DetailInspector';
import { AGENT_KIND, catalogLayout, visibleItems } from './model/catalogLayout';
import { useCatalog } from './useCatalog';
import { ReadState } from '../ui/views';

export interface AgentsViewProps {
  client: Pick<Client, 'getAgents' | 'getPersonas'>;
  activeAgents: readonly string[];
  /** The host attaches an absent agent and then shows the chat. */
  onToggle: (id: string) => void;
  onOpenChat: () => void;
}

export function AgentsView({ client, activeAgents, onToggle, onOpenChat }: AgentsViewProps) {
  const load = useCallback(
    () => client.getAgents().then((answer) => ({ items: answer.agents, facets: answer.categories })),
    [client],
  );
  const catalog = useCatalog<Agent>(client, load);
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState<string[]>([]);
  const [openId, setOpenId] = useState<string | null>(null);
  const layout = useMemo(
    () => catalogLayout(AGENT_KIND, catalog.items, catalog.facets, query, selected),
    [catalog.items, catalog.facets, query, selected],
  );
  const open = catalog.items.find((agent) => agent.id === openId) ?? null;
  const openActive = open !== null && activeAgents.includes(open.id);
  const empty = catalog.read.data !== undefined && catalog.items.length === 0;

  return (
    <div className="catalog-view">
      <header className="catalog-head">
        <h1>Agents</h1>
        {!empty && (
          <>
            <CatalogSearch
              label="search agents"
              placeholder="search agents…"
              value={query}
              onChange={setQuery}
              total={catalog.items.length}
              shown={visibleItems(AGENT_KIND, catalog.items, query, selected).length}
            />
            <CatalogFilter
              label="filter agents by category"
              facets={catalog.facets}
              selected={selected}
              onChange={setSelected}
            />
          </>
        )}
      </header>
      <div className="catalog-scroll">
        <ReadState
          read={catalog.read}
          failure="Agents could not be loaded."
          loading={<CatalogSkeleton label="Loading agents…" />}
        >
          {() =>
            empty ? (
              <EmptyState title="No agents packaged yet." />
            ) : (
              <CatalogBody
                layout={layout}
                noHits={(by) =>
                  by === 'search' ? `No agents match “${query}”.` : 'No agents match the selected categories.'
                }
                onClear={(by) => (by === 'search' ? setQuery('') : setSelected([]))}
                card={(agent) => (
                  <CatalogCard
                    key={agent.id}
                    title={agent.title}
                    emoji={agent.icon}
                    active={activeAgents.includes(agent.id)}
                    onOpen={() => setOpenId(agent.id)}
                  >
                    <span className="catalog-persona" title={`persona: ${agent.persona}`}>
                      {agent.persona}
                    </span>
                    <span className="catalog-card-text">{agent.description}</span>
                    {agent.skills.length > 0 && (
                      <span role="list" aria-label="skills this agent brings" className="catalog-tags">
                        {agent.skills.map((id) => (
                          <span role="listitem" key={id} className="catalog-tag">
                            {id}
                          </span>
                        ))}
                      </span>
                    )}
                    <Starters starters={agent.starters} />
                  </CatalogCard>
                )}
              />
            )
          }
        </ReadState>
      </div>
      <DetailInspector
        item={open}
        kind="agent"
        active={openActive}
        persona={open ? catalog.personas.find((p) => p.id === open.persona) : undefined}
        onAction={() => {
          if (!open) return;
          if (openActive) onOpenChat();
          else onToggle(open.id);
        }}
        onClose={() => setOpenId(null)}
      />
    </div>
  );
}
