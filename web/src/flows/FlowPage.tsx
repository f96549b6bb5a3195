import { lazy, Suspense, useState } from 'react';
import { Icon, LoadingState } from '../ui';
import { newFlowDraft, newFlowID } from './model/draft';
import type { Definition } from './model/flow';
import { useFlowCatalog, type FlowCatalogClient } from './useFlowCatalog';
import './flows.css';

// The canvas library is the heaviest part of the interface: it loads when a canvas first shows.
const FlowCanvasEditor = lazy(() => import('./canvas/FlowCanvasEditor'));

export interface FlowPageProps {
  client: FlowCatalogClient;
  onOpenChat?: (chatId: string) => void;
}

/** The flow view: a new flow opens as a starter draft on the canvas editor. */
export function FlowPage({ client }: FlowPageProps) {
  const [draft, setDraft] = useState<Definition | null>(null);
  const catalog = useFlowCatalog(client);

  return (
    <div className="flow-page">
      <aside className="flow-master">
        <h1 className="flow-master-title">
          <Icon name="flow" size={18} /> Flow
        </h1>
        <button type="button" className="btn btn-primary" onClick={() => setDraft(newFlowDraft(newFlowID()))}>
          + New Flow
        </button>
      </aside>
      <div className="flow-detail" aria-live="polite">
        {draft ? (
          <>
            <header className="flow-draft-head">
              <h2 className="flow-draft-title">{draft.name || 'Untitled Flow'}</h2>
              <p className="flow-muted">
                <code>{draft.id}</code> · v{draft.version}
              </p>
            </header>
            <div role="tablist" aria-label="Flow editor" className="flow-tabs">
              <button type="button" role="tab" id="flow-tab-canvas" aria-selected="true" aria-controls="flow-tab-panel">
                Canvas
              </button>
            </div>
            <div role="tabpanel" id="flow-tab-panel" aria-labelledby="flow-tab-canvas">
              <Suspense fallback={<LoadingState skeleton label="Loading canvas…" />}>
                {/* Another draft gets a fresh editor: no marks or open overlays carried over, fitted anew. */}
                <FlowCanvasEditor key={draft.id} definition={draft} onChange={setDraft} catalog={catalog} />
              </Suspense>
            </div>
          </>
        ) : (
          <p className="flow-muted">Select a flow, or create a new one to get started.</p>
        )}
      </div>
    </div>
  );
}
