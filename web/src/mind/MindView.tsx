import { useState } from 'react';
import type { Client, FileSettings } from '../api';
import { PageHeader } from '../ui';
import { GraphTab } from './GraphTab';
import { DocLibView, KnowledgeBaseView, type KBTab } from '../knowledge';
import { MemoryBrowser } from './MemoryBrowser';
import { panelId, TabList, tabId, type TabItem } from './TabList';

type MindTab = 'memories' | 'graph' | KBTab | 'library';

const MIND_TABS: readonly TabItem<MindTab>[] = [
  { id: 'memories', label: 'Memories' },
  { id: 'graph', label: 'Graph' },
  { id: 'objects', label: 'Objects' },
  { id: 'customizing', label: 'Customizing' },
  { id: 'docs', label: 'Docs' },
  { id: 'library', label: 'Library' },
];

const isKBTab = (tab: MindTab): tab is KBTab => tab === 'objects' || tab === 'customizing' || tab === 'docs';

export interface MindViewProps {
  client: Client;
  settings: FileSettings | null;
  /** Passed to the knowledge base, which opens Settings when no SAP system is configured. */
  setView: (view: 'settings') => void;
}

/** The Mind: memories, the semantic graph, the indexed twin and the document library. */
export function MindView({ client, settings, setView }: MindViewProps) {
  const [tab, setTab] = useState<MindTab>('memories');
  return (
    <div className="mind-view">
      <PageHeader title="Mind">
        The system&apos;s knowledge in one place. <strong>Graph</strong> is the semantic network the assistant grows
        from your conversations; <strong>Objects</strong>, <strong>Customizing</strong>, and <strong>Docs</strong>{' '}
        browse the indexed digital twin of a connected SAP system.
      </PageHeader>
      <TabList<MindTab> label="Mind sections" tabs={MIND_TABS} selected={tab} onSelect={setTab} idPrefix="mind" />
      {/* One slot per kind of content: the knowledge base keeps its place, and so its state,
          while the user moves among its three tabs. */}
      <div id={panelId('mind')} role="tabpanel" aria-labelledby={tabId('mind', tab)} className="mind-panel">
        {tab === 'memories' ? <MemoryBrowser client={client} /> : null}
        {tab === 'graph' ? <GraphTab client={client} /> : null}
        {isKBTab(tab) ? <KnowledgeBaseView client={client} settings={settings} setView={setView} tab={tab} /> : null}
        {tab === 'library' ? <DocLibView client={client} /> : null}
      </div>
    </div>
  );
}
