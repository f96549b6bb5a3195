import type { FlowRunResult } from '../api';
import { HTMLPreviewPanel, injectThemeTokens, Markdown } from '../markdown';
import { Icon } from '../ui';
import { runFailed, runResultIcon } from './model/run';

export interface FlowRunResultPanelProps {
  result: FlowRunResult | null;
  /** The report's theme; none takes the default report tokens. */
  theme?: string;
  busy?: boolean;
  onOpenChat?: (chatId: string) => void;
  onClose?: () => void;
}

export const NO_REPORT_HINT =
  'No report — this run produced no HTML artifact (in demo/offline mode the report is not generated; configure an LLM provider for full output).';

/** The outcome of the latest run: status, the model's text, the report and the way to its chat. */
export function FlowRunResultPanel({ result, theme, busy, onOpenChat, onClose }: FlowRunResultPanelProps) {
  if (!result) {
    return busy ? (
      <section className="flow-result" aria-label="Run result">
        <p className="flow-muted">Running…</p>
      </section>
    ) : null;
  }
  const { output, reportHtml, chatId } = result;
  return (
    <section className="flow-result" aria-label="Run result">
      <div className="flow-result-head">
        <span className="flow-result-status" data-status={result.status}>
          <Icon name={runResultIcon(result)} size={16} data-icon={runResultIcon(result)} />
          {result.status}
        </span>
        {onClose ? (
          <button type="button" className="btn btn-ghost" aria-label="Close result" onClick={onClose}>
            Close
          </button>
        ) : null}
      </div>
      {output ? <Markdown text={output} /> : null}
      {reportHtml ? (
        <HTMLPreviewPanel title="Flow report" html={injectThemeTokens(reportHtml, theme ?? '')} />
      ) : (
        <p className="flow-muted">{NO_REPORT_HINT}</p>
      )}
      {chatId && onOpenChat ? (
        <button type="button" className="btn btn-secondary" onClick={() => onOpenChat(chatId)}>
          Open in chat
        </button>
      ) : null}
      {runFailed(result) && !output ? <p className="flow-muted">Run failed before producing output.</p> : null}
    </section>
  );
}
