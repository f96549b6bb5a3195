// The report preview: the last report block of the last reply. Closed, it stays closed for that
// reply; a changed reply opens it again.
import { useMemo, useState } from 'react';
import type { ChatTurn } from '../api';
import { parseHtmlReportBlock, type HtmlReportBlock } from '../markdown';

export interface ReportPreview {
  /** The last reply's report block, open or not. */
  candidate: HtmlReportBlock | undefined;
  open: boolean;
  show(): void;
  close(): void;
}

export function useReportPreview(turns: readonly ChatTurn[]): ReportPreview {
  const lastReply = turns.findLast((turn) => turn.role === 'assistant')?.content ?? '';
  const candidate = useMemo(() => parseHtmlReportBlock(lastReply), [lastReply]);
  const [dismissedFor, setDismissedFor] = useState<string | null>(null);
  return {
    candidate,
    open: candidate !== undefined && dismissedFor !== lastReply,
    show: () => setDismissedFor(null),
    close: () => setDismissedFor(lastReply),
  };
}
