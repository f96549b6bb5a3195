// The systems table: filters, one page of rows with their actions, and the pager.
import { useMemo, useState, type KeyboardEvent } from 'react';
import type { SAPSystem } from '../../api';
import { Icon } from '../../ui';
import { rowAddress, rowName, tablePage, urlProvenance, visibleSystems } from '../model/systemsTable';

export interface SystemsTableProps {
  rows: readonly SAPSystem[];
  activeId: string;
  selectedId: string;
  onSelect(row: SAPSystem): void;
  onToggleActive(row: SAPSystem): void;
  onConnect(row: SAPSystem): void;
  onInstall(row: SAPSystem): void;
  onDelete(row: SAPSystem): void;
  onStartWizard?: () => void;
}

const dash = (text: string | undefined) => text || '—';

function SystemRow({
  row,
  activeId,
  selected,
  props,
}: {
  row: SAPSystem;
  activeId: string;
  selected: boolean;
  props: SystemsTableProps;
}) {
  const name = rowName(row, activeId);
  const provenance = urlProvenance(row);
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.target !== e.currentTarget || (e.key !== 'Enter' && e.key !== ' ')) return;
    e.preventDefault();
    props.onSelect(row);
  };
  return (
    <tr
      tabIndex={0}
      aria-selected={selected}
      className={selected ? 'sap-row sap-row-selected' : 'sap-row'}
      onClick={() => props.onSelect(row)}
      onKeyDown={onKeyDown}
    >
      <td onClick={(e) => e.stopPropagation()}>
        <input
          type="checkbox"
          aria-label={`Active: ${name}`}
          checked={row.active !== false}
          onChange={() => props.onToggleActive(row)}
        />
      </td>
      <td>{name}</td>
      <td title={provenance?.tooltip}>
        {rowAddress(row)}
        {provenance?.mark ? <span className="sap-provenance">{provenance.mark}</span> : null}
      </td>
      <td>{dash(row.user)}</td>
      <td>{dash(row.client)}</td>
      <td>{dash(row.language)}</td>
      <td className="sap-row-actions" onClick={(e) => e.stopPropagation()}>
        <button
          type="button"
          className="btn btn-ghost"
          aria-label={`Connect ${name}`}
          title="Connect directly from discovery (derives & saves the URL, then connects)"
          onClick={() => props.onConnect(row)}
        >
          <Icon name="plug" size={14} />
        </button>
        <button
          type="button"
          className="btn btn-ghost"
          aria-label={`Install ZADT_TOV on ${name}`}
          title="Install the ZADT_TOV add-on (WebSocket debugging, RFC/BAPI execution) into this system's local $ZADT_TOV package"
          onClick={() => props.onInstall(row)}
        >
          <Icon name="build" size={14} />
        </button>
        <button
          type="button"
          className="btn btn-ghost"
          aria-label={`Delete ${name}`}
          title="Delete"
          onClick={() => props.onDelete(row)}
        >
          <Icon name="trash" size={14} />
        </button>
      </td>
    </tr>
  );
}

export function SystemsTable(props: SystemsTableProps) {
  const { rows, activeId, selectedId, onStartWizard } = props;
  const [onlyActive, setOnlyActive] = useState(false);
  const [search, setSearch] = useState('');
  const [requestedPage, setPage] = useState(1);
  const visible = useMemo(() => visibleSystems(rows, onlyActive, search), [rows, onlyActive, search]);
  const { rows: pageRows, page, pageCount, summary } = tablePage(visible, requestedPage);

  let body;
  if (rows.length === 0) {
    body = <p className="settings-empty">No systems configured yet. Enter the connection details below to connect.</p>;
  } else if (visible.length === 0) {
    body = <p className="settings-empty">No systems match your filter.</p>;
  } else {
    body = (
      <table className="sap-systems-table" aria-label="SAP systems">
        <thead>
          <tr>
            <th>Active</th>
            <th>Name</th>
            <th>URL</th>
            <th>User</th>
            <th>Client</th>
            <th>Lang</th>
            <th>
              <span className="sap-visually-hidden">Actions</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {/* eslint-disable-next-line orvia-engine/drawn-rows -- one page of the table */}
          {pageRows.map((row) => (
            <SystemRow key={row.id} row={row} activeId={activeId} selected={row.id === selectedId} props={props} />
          ))}
        </tbody>
      </table>
    );
  }

  return (
    <>
      <div className="sap-systems-toolbar">
        <label className="settings-switch">
          <input
            type="checkbox"
            role="switch"
            checked={onlyActive}
            onChange={(e) => {
              setOnlyActive(e.target.checked);
              setPage(1);
            }}
          />
          <span>Show only active</span>
        </label>
        <input
          className="field"
          type="search"
          aria-label="Search systems"
          placeholder="Search systems"
          value={search}
          onChange={(e) => {
            setSearch(e.target.value);
            setPage(1);
          }}
        />
        {onStartWizard ? (
          <button type="button" className="btn" onClick={onStartWizard}>
            Connect via wizard…
          </button>
        ) : null}
      </div>
      {body}
      {pageCount > 1 ? (
        <nav className="sap-pager" aria-label="Systems pages">
          <span>{summary}</span>
          <button type="button" className="btn" disabled={page <= 1} onClick={() => setPage(page - 1)}>
            ‹ Prev
          </button>
          <span>
            Page {page} of {pageCount}
          </span>
          <button type="button" className="btn" disabled={page >= pageCount} onClick={() => setPage(page + 1)}>
            Next ›
          </button>
        </nav>
      ) : null}
    </>
  );
}
