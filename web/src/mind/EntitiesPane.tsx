import { useMemo, useState } from 'react';
import type { Client } from '../api';
import { DrawnList } from '../ui';
import { useEngineRead } from '../ui/views';
import { ENTITY_FETCH_LIMIT, entityTables } from './model/entityTables';
import { mindErrorText } from './model/mindErrors';

export function EntitiesPane({ client }: { client: Pick<Client, 'mindEntities'> }) {
  const loaded = useEngineRead(() => client.mindEntities(ENTITY_FETCH_LIMIT), [client]);
  const [filter, setFilter] = useState('');
  const [focus, setFocus] = useState('');
  const graph = loaded.data ?? null;
  const tables = useMemo(() => (graph ? entityTables(graph, filter, focus) : null), [graph, filter, focus]);

  if (loaded.loading) return <p className="mind-muted">Loading entities…</p>;
  if (loaded.failed || !graph) {
    return (
      <p className="mind-alert" role="alert">
        {mindErrorText(loaded.error, 'Failed to load entities.')}
      </p>
    );
  }
  if (!tables || graph.nodes.length === 0) {
    return <p className="mind-muted">No entities yet — chat with the assistant to grow the graph.</p>;
  }
  return (
    <div className="mind-entities">
      <input
        type="search"
        className="field"
        aria-label="Filter entities"
        placeholder="Filter entities (id, name, edge)"
        value={filter}
        onChange={(event) => {
          setFilter(event.target.value);
          setFocus('');
        }}
      />
      <div className="mind-entity-tables">
        <table className="mind-table">
          <caption>Entities ({tables.entityCount})</caption>
          <thead>
            <tr>
              <th scope="col">Id</th>
              <th scope="col">Kind</th>
              <th scope="col">Heat</th>
            </tr>
          </thead>
          <DrawnList as="tbody" list="entities" rows={tables.entities} rowSize={32}>
            {(node, index) => {
              const focused = node.id === focus;
              return (
                <tr
                  key={`${index}-${node.id}`}
                  className={focused ? 'is-focused' : undefined}
                  onClick={() => setFocus(focused ? '' : node.id)}
                >
                  <td>
                    <button type="button" className="link-button" aria-pressed={focused}>
                      {node.id}
                    </button>
                  </td>
                  <td>{node.kind ?? ''}</td>
                  <td>{node.heat.toFixed(1)}</td>
                </tr>
              );
            }}
          </DrawnList>
        </table>
        <table className="mind-table">
          <caption>
            Edges ({tables.edgeCount}){focus ? ` · ${focus}` : ''}
          </caption>
          <thead>
            <tr>
              <th scope="col">Source</th>
              <th scope="col">Kind</th>
              <th scope="col">Target</th>
              <th scope="col">Weight</th>
            </tr>
          </thead>
          <DrawnList as="tbody" list={`edges ${focus}`} rows={tables.edges} rowSize={32}>
            {(link, index) => (
              <tr key={`${index}-${link.source}-${link.target}`}>
                <td>{link.source}</td>
                <td>{link.kind || '→'}</td>
                <td>{link.target}</td>
                <td>{link.weight.toFixed(1)}</td>
              </tr>
            )}
          </DrawnList>
        </table>
      </div>
    </div>
  );
}
