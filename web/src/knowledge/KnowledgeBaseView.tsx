import { useMemo, useState } from 'react';
import type { FileSettings } from '../api';
import { SystemMultiSelect } from '../composer';
import { KBStatusStrip } from './KBStatusStrip';
import { CustomizingTab, DocsTab, ObjectsTab } from './KBTabs';
import { kbConfigured, kbSystems } from './model/kbSystems';
import type { ObjectTypeFilter } from './model/twinRows';
import { useKnowledgeBase, type KnowledgeClient } from './useKnowledgeBase';

export type KBTab = 'objects' | 'customizing' | 'docs';

export interface KnowledgeBaseViewProps {
  client: KnowledgeClient;
  settings: FileSettings | null;
  /** Opens Settings when there is no SAP connection to sync from. */
  setView: (view: 'settings') => void;
  tab: KBTab;
}

/** The offline twin of a package scope: sync it from SAP, then browse objects, customizing and documents. */
export function KnowledgeBaseView({ client, settings, setView, tab }: KnowledgeBaseViewProps) {
  const { active, offered } = useMemo(() => kbSystems(settings), [settings]);
  const [selectedIds, setSelectedIds] = useState<string[]>([]);
  const configured = kbConfigured(active, selectedIds);
  const openSettings = () => setView('settings');
  const kb = useKnowledgeBase(client, { configured, selectedIds, openSettings });
  const [filter, setFilter] = useState<ObjectTypeFilter>('all');
  const [search, setSearch] = useState('');
  const ready = kb.twin?.ready === true;

  return (
    <div className="kb-view">
      <div className="kb-toolbar" role="group" aria-label="sync controls">
        <span className="kb-toolbar-title">System &amp; scope</span>
        <label className="kb-scope">
          <span>Package scope</span>
          <input
            className="field"
            value={kb.scope}
            placeholder="$ZDEMO, Z*, …"
            autoComplete="off"
            spellCheck={false}
            onChange={(e) => kb.setScope(e.target.value)}
          />
        </label>
        {offered.length > 1 ? (
          <SystemMultiSelect
            systems={offered}
            selectedIds={selectedIds}
            onChange={setSelectedIds}
            disabled={kb.busy}
            preferPlacement="down"
          />
        ) : (
          <span className="kb-system">SAP system: {active?.url || 'not configured'}</span>
        )}
        <button type="button" className="btn btn-primary" disabled={kb.busy} onClick={() => void kb.sync()}>
          {kb.busy ? 'Syncing…' : 'Sync from system'}
        </button>
      </div>
      {configured ? null : (
        <p className="kb-warning">
          No SAP connection configured.{' '}
          <button type="button" className="link-button" onClick={openSettings}>
            Open Settings →
          </button>
        </p>
      )}
      {kb.error ? (
        <p className="kb-alert" role="alert">
          {kb.error}{' '}
          <button type="button" className="link-button" onClick={() => void kb.retry()}>
            Try again
          </button>
        </p>
      ) : null}
      {kb.twin ? <KBStatusStrip twin={kb.twin} /> : null}
      {tab === 'objects' && ready ? (
        <ObjectsTab
          entities={kb.entities}
          filter={filter}
          onFilter={setFilter}
          search={search}
          onSearch={setSearch}
          chosen={kb.chosen}
          onChoose={kb.choose}
        />
      ) : null}
      {tab === 'customizing' && ready ? <CustomizingTab entities={kb.entities} /> : null}
      {tab === 'docs' ? <DocsTab docs={kb.twin?.docs ?? []} open={kb.doc} onOpen={kb.openDoc} /> : null}
    </div>
  );
}
