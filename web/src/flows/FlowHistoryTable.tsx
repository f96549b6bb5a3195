import type { FlowRunSummary } from '../api';
import { DrawnList } from '../ui';
import { showsSuppressedColumn } from './model/run';

export interface FlowHistoryTableProps {
  history: readonly FlowRunSummary[];
  /** A published flow's table may show why runs were held back; a draft's never does. */
  published: boolean;
}

export function FlowHistoryTable({ history, published }: FlowHistoryTableProps) {
  if (history.length === 0) return <p className="flow-muted">No runs yet.</p>;
  const suppressed = showsSuppressedColumn(history, published);
  return (
    <table className="flow-history" aria-label="Run history">
      <thead>
        <tr>
          <th scope="col">Run</th>
          <th scope="col">Status</th>
          <th scope="col">Delivered</th>
          {suppressed ? <th scope="col">Suppressed</th> : null}
        </tr>
      </thead>
      <DrawnList as="tbody" list="history" rows={history} rowSize={32}>
        {(run) => (
          <tr key={run.runId}>
            <td>
              <code>{run.runId}</code>
            </td>
            <td>{run.status}</td>
            <td>{run.delivered ? 'yes' : 'no'}</td>
            {suppressed ? <td>{run.suppressedReason ?? ''}</td> : null}
          </tr>
        )}
      </DrawnList>
    </table>
  );
}
