import type { FlowWireDef } from '../api';
import { DrawnList, Icon, LazyPart, lazyArea, lazyComponent, LoadingState } from '../ui';
import { ReadState } from '../ui/views';
import { FlowHistoryTable } from './FlowHistoryTable';
import { FlowRunResultPanel } from './FlowRunResultPanel';
import { triggerCron } from './model/run';
import { useFlowCatalog } from './useFlowCatalog';
import { useFlowPage, type FlowEditorTab, type FlowPageClient } from './useFlowPage';
import './flows.css';

// The canvas library is the heaviest part of the interface: it loads when a canvas first shows.
const FlowCanvasEditor = lazyComponent(
  lazyArea(() => import('./canvas/FlowCanvasEditor')),
  (canvas) => canvas.FlowCanvasEditor,
);

export interface FlowPageProps {
  client: FlowPageClient;
  onOpenChat?: (chatId: string) => void;
}

const TABS: readonly { id: FlowEditorTab; label: string }[] = [
  { id: 'canvas', label: 'Canvas' },
  { id: 'runs', label: 'Runs' },
  { id: 'settings', label: 'Settings' },
];

const flowTitle = (flow: FlowWireDef) => flow.name || flow.id;

/** The flow view: the published flows, and a selected flow or a draft on the canvas editor. */
export function FlowPage({ client, onOpenChat }: FlowPageProps) {
  const page = useFlowPage(client);
  const catalog = useFlowCatalog(client);
  const { draft, selected, busy, enabled } = page;

  const enableButton = (id: string, isDraft: boolean) => (
    <button
      type="button"
      className="btn btn-ghost"
      aria-pressed={enabled[id] === true}
      onClick={() => page.toggleEnabled(id, isDraft)}
    >
      {enabled[id] ? 'Pause' : 'Enable'}
    </button>
  );

  const resultPanel = (
    <FlowRunResultPanel result={page.lastRun} busy={busy} onOpenChat={onOpenChat} onClose={page.closeResult} />
  );

  return (
    <div className="flow-page">
      <aside className="flow-master">
        <h1 className="flow-master-title">
          <Icon name="flow" size={18} /> Flow
        </h1>
        <button type="button" className="btn btn-primary" onClick={page.newFlow}>
          + New Flow
        </button>
        <ReadState read={page.flowList} failure="Flows could not be loaded." loading={null}>
          {(flows) => (flows.length === 0 ? <p className="flow-muted">No published flows yet.</p> : null)}
        </ReadState>
        <DrawnList as="ul" list="flows" rows={page.flows} rowSize={62} className="flow-list">
          {(flow) => (
            <li key={flow.id}>
              <button
                type="button"
                className="flow-list-item"
                aria-pressed={!draft && selected?.id === flow.id}
                onClick={() => page.chooseFlow(flow.id)}
              >
                <span className="flow-list-name">{flowTitle(flow)}</span>
                <code className="flow-muted">
                  {flow.id} · v{flow.version}
                </code>
              </button>
            </li>
          )}
        </DrawnList>
      </aside>
      <div className="flow-detail" aria-live="polite">
        {page.error ? (
          <div className="flow-alert flow-error-line" role="alert">
            <Icon name="error" size={16} /> {page.error}
          </div>
        ) : null}
        {draft ? (
          <>
            <header className="flow-draft-head">
              <h2 className="flow-draft-title">{draft.name || 'Untitled Flow'}</h2>
              <p className="flow-muted">
                <code>{draft.id}</code> · v{draft.version} · {enabled[draft.id] ? 'enabled' : 'paused'}
              </p>
            </header>
            <div className="flow-actions">
              <button
                type="button"
                className="btn btn-primary"
                disabled={!page.draftValid || busy}
                onClick={() => void page.publish()}
              >
                Publish v{draft.version}
              </button>
              <button
                type="button"
                className="btn btn-secondary"
                disabled={!page.draftValid || busy}
                onClick={() => void page.trialRun()}
              >
                Run
              </button>
              {enableButton(draft.id, true)}
            </div>
            <div role="tablist" aria-label="Flow editor" className="flow-tabs">
              {TABS.map((tab) => (
                <button
                  key={tab.id}
                  type="button"
                  role="tab"
                  id={`flow-tab-${tab.id}`}
                  aria-selected={page.tab === tab.id}
                  aria-controls="flow-tab-panel"
                  onClick={() => page.setTab(tab.id)}
                >
                  {tab.label}
                </button>
              ))}
            </div>
            <div role="tabpanel" id="flow-tab-panel" aria-labelledby={`flow-tab-${page.tab}`}>
              {page.tab === 'canvas' ? (
                <LazyPart name="Canvas" loading={<LoadingState skeleton label="Loading canvas…" />}>
                  {/* Another draft gets a fresh editor: no marks or open overlays carried over, fitted anew. */}
                  <FlowCanvasEditor key={draft.id} definition={draft} onChange={page.changeDraft} catalog={catalog} />
                </LazyPart>
              ) : page.tab === 'runs' ? (
                <>
                  <h3 className="flow-section-title">Runs</h3>
                  <FlowHistoryTable history={page.history} published={false} />
                </>
              ) : (
                <>
                  <h3 className="flow-section-title">Settings</h3>
                  <p className="flow-muted">
                    Schedule overlap/missed-run policy, delivery mode, and watcher settings arrive in a later slice.
                  </p>
                </>
              )}
            </div>
            {resultPanel}
          </>
        ) : selected ? (
          <>
            <header className="flow-draft-head">
              <h2 className="flow-draft-title">{flowTitle(selected)}</h2>
              <p className="flow-muted">
                <code>{selected.id}</code> · v{selected.version}
              </p>
            </header>
            <div className="flow-actions">
              <button type="button" className="btn btn-primary" disabled={busy} onClick={() => void page.runNow()}>
                Run now
              </button>
              <button type="button" className="btn btn-secondary" onClick={page.edit}>
                Edit
              </button>
              {enableButton(selected.id, false)}
            </div>
            <p>
              Status: {enabled[selected.id] ? 'enabled' : 'paused'}
              {triggerCron(selected) ? ` · cron ${triggerCron(selected)}` : ''}
            </p>
            <h3 className="flow-section-title">Run history</h3>
            <ReadState read={page.historyRead} failure="Runs could not be loaded.">
              {(runs) => <FlowHistoryTable history={runs} published />}
            </ReadState>
            {resultPanel}
          </>
        ) : (
          <p className="flow-muted">Select a flow, or create a new one to get started.</p>
        )}
      </div>
    </div>
  );
}
