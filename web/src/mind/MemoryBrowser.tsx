import { useState } from 'react';
import { EntitiesPane } from './EntitiesPane';
import { SessionsPane, type SessionsClient } from './SessionsPane';
import { panelId, TabList, tabId, type TabItem } from './TabList';
import type { Client } from '../api';

type MemoryTab = 'sessions' | 'entities';

const MEMORY_TABS: readonly TabItem<MemoryTab>[] = [
  { id: 'sessions', label: 'Sessions' },
  { id: 'entities', label: 'Entities' },
];

export interface MemoryBrowserProps {
  client: SessionsClient & Pick<Client, 'mindEntities'>;
}

/** The captured sessions with their timelines, and the entity and edge tables. */
export function MemoryBrowser({ client }: MemoryBrowserProps) {
  const [tab, setTab] = useState<MemoryTab>('sessions');
  return (
    <div className="mind-memories">
      <TabList<MemoryTab>
        label="Memories sections"
        tabs={MEMORY_TABS}
        selected={tab}
        onSelect={setTab}
        idPrefix="mind-memories"
      />
      <div
        id={panelId('mind-memories')}
        role="tabpanel"
        aria-labelledby={tabId('mind-memories', tab)}
        className="mind-subpanel"
      >
        {tab === 'sessions' ? <SessionsPane client={client} /> : <EntitiesPane client={client} />}
      </div>
    </div>
  );
}
