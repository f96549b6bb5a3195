import { useMemo } from 'react';
import type { KBDocSummary, KBEntity } from '../api';
import { DrawnList } from '../ui';
import {
  configRows,
  entityFacts,
  objectRows,
  OBJECT_TYPE_FILTERS,
  provenanceFacts,
  shortName,
  type Fact,
  type ObjectTypeFilter,
} from './model/twinRows';
import type { ChosenObject, OpenDoc } from './useKnowledgeBase';

function FactList({ facts }: { facts: Fact[] }) {
  return (
    <dl className="kb-facts">
      {facts.map((fact) => (
        <div key={fact.label} className="kb-fact">
          <dt>{fact.label}</dt>
          <dd>{fact.value}</dd>
        </div>
      ))}
    </dl>
  );
}

function ObjectDetail({ chosen, onChoose }: { chosen: ChosenObject; onChoose: (entity: KBEntity) => void }) {
  const { entity, dependents, failure } = chosen;
  return (
    <section className="kb-detail" aria-label="Object detail">
      <h3 className="kb-detail-title">{shortName(entity.id)}</h3>
      <FactList facts={entityFacts(entity)} />
      <h4>Provenance</h4>
      <FactList facts={provenanceFacts(entity)} />
      <h4>Where used</h4>
      {failure !== null ? (
        <p className="kb-alert" role="alert">
          Where-used list could not be loaded: {failure}{' '}
          <button type="button" className="link-button" onClick={() => onChoose(entity)}>
            Try again
          </button>
        </p>
      ) : dependents === null ? (
        <p className="kb-muted" role="status">
          Looking up dependents…
        </p>
      ) : dependents.length === 0 ? (
        <p className="kb-muted">No dependents found in this twin.</p>
      ) : (
        <DrawnList
          as="ul"
          list={chosen.entity.id}
          rows={dependents}
          rowSize={24}
          className="kb-dependents"
          aria-label="Where used"
        >
          {(dependent) => (
            <li key={dependent.id}>
              <span className="kb-type">{dependent.objectType}</span> {shortName(dependent.id)}
            </li>
          )}
        </DrawnList>
      )}
    </section>
  );
}

export interface ObjectsTabProps {
  entities: readonly KBEntity[];
  filter: ObjectTypeFilter;
  onFilter: (filter: ObjectTypeFilter) => void;
  search: string;
  onSearch: (text: string) => void;
  chosen: ChosenObject | null;
  onChoose: (entity: KBEntity) => void;
}

export function ObjectsTab({ entities, filter, onFilter, search, onSearch, chosen, onChoose }: ObjectsTabProps) {
  const rows = useMemo(() => objectRows(entities, filter, search), [entities, filter, search]);
  return (
    <div className="kb-split">
      <div className="kb-list-pane">
        <div className="kb-list-tools">
          <select
            className="field"
            aria-label="object type filter"
            value={filter}
            onChange={(e) => onFilter(e.target.value as ObjectTypeFilter)}
          >
            {OBJECT_TYPE_FILTERS.map((value) => (
              <option key={value} value={value}>
                {value === 'all' ? 'All types' : value}
              </option>
            ))}
          </select>
          <input
            className="field"
            type="search"
            aria-label="search objects"
            placeholder="search objects…"
            autoComplete="off"
            spellCheck={false}
            value={search}
            onChange={(e) => onSearch(e.target.value)}
          />
        </div>
        {rows.length === 0 ? (
          <p className="kb-muted">No objects match.</p>
        ) : (
          <DrawnList as="ul" list={filter} rows={rows} rowSize={40} className="kb-rows" aria-label="Objects">
            {(entity) => (
              <li key={entity.id}>
                <button
                  type="button"
                  className="kb-row"
                  aria-pressed={chosen?.entity.id === entity.id}
                  onClick={() => onChoose(entity)}
                >
                  <span className="kb-type">{entity.objectType}</span>
                  <span className="kb-name">{shortName(entity.id)}</span>
                  <span className="kb-muted">{entity.package}</span>
                </button>
              </li>
            )}
          </DrawnList>
        )}
      </div>
      {chosen ? (
        <ObjectDetail chosen={chosen} onChoose={onChoose} />
      ) : (
        <p className="kb-detail kb-muted">Select an object to see its detail and where-used.</p>
      )}
    </div>
  );
}

export function CustomizingTab({ entities }: { entities: readonly KBEntity[] }) {
  const rows = useMemo(() => configRows(entities), [entities]);
  if (rows.length === 0) return <p className="kb-muted">No customizing nodes indexed.</p>;
  return (
    <DrawnList as="ul" list="customizing" rows={rows} rowSize={40} className="kb-rows" aria-label="Customizing">
      {(row) => (
        <li key={row.id} className="kb-row kb-config-row">
          <span className="kb-type">{row.table}</span>
          <span className="kb-name">{row.name}</span>
          <span>{row.value}</span>
        </li>
      )}
    </DrawnList>
  );
}

export interface DocsTabProps {
  docs: readonly KBDocSummary[];
  open: OpenDoc | null;
  onOpen: (name: string) => void;
}

export function DocsTab({ docs, open, onOpen }: DocsTabProps) {
  if (docs.length === 0) return <p className="kb-muted">No documents generated yet.</p>;
  return (
    <div className="kb-split">
      <DrawnList
        as="ul"
        list="documents"
        rows={docs}
        rowSize={40}
        className="kb-rows kb-list-pane"
        aria-label="Documents"
      >
        {(doc) => (
          <li key={doc.name}>
            <button
              type="button"
              className="kb-row"
              aria-pressed={open?.name === doc.name}
              onClick={() => onOpen(doc.name)}
            >
              <span className="kb-type">{doc.kind}</span>
              <span className="kb-name">{doc.name}</span>
            </button>
          </li>
        )}
      </DrawnList>
      <section className="kb-detail" aria-label="Document">
        {open === null ? (
          <p className="kb-muted">Select a document to read it.</p>
        ) : open.body === null ? (
          <p className="kb-muted" role="status">
            Loading…
          </p>
        ) : open.body.failed ? (
          <p className="kb-alert" role="alert">
            {open.body.text}
          </p>
        ) : (
          // The engine writes Markdown, but it is read as it was generated, never rendered.
          <pre className="kb-doc-text">{open.body.text}</pre>
        )}
      </section>
    </div>
  );
}
