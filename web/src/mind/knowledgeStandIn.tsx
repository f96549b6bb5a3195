// Holds the knowledge-base and library tabs until their own area is in place.
import type { Client, FileSettings } from '../api';
import { EmptyState } from '../ui';

export type KBTab = 'objects' | 'customizing' | 'docs';

export interface KnowledgeBaseViewProps {
  client: Client;
  settings: FileSettings | null;
  setView: (view: 'settings') => void;
  tab: KBTab;
}

export function KnowledgeBaseView({ tab }: KnowledgeBaseViewProps) {
  return <EmptyState title={`The ${tab} of the twin are not available yet.`} icon="knowledge" />;
}

export function DocLibView(_props: { client: Client }) {
  return <EmptyState title="The document library is not available yet." icon="knowledge" />;
}
