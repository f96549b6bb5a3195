import type { FitGapAnalyzeResult } from '../api';
import { ApplyStatusBadge } from './ApplyStatusBadge';
import { FitGapMatrix } from './FitGapMatrix';
import { applyPayload, fitGapPayload, resultPreview } from './model/toolCard';

/** A tool's result: a preview where the tool has one, the raw text otherwise; never lost. */
export function ToolResult({ toolName, result }: { toolName: string; result: string }) {
  const raw = <pre className="tool-card-pre">{result}</pre>;
  switch (resultPreview(toolName)) {
    case 'fit-gap': {
      const payload = fitGapPayload(result);
      return payload ? <FitGapMatrix result={payload as unknown as FitGapAnalyzeResult} /> : raw;
    }
    case 'apply': {
      const payload = applyPayload(result);
      if (!payload) return raw;
      return (
        <>
          <ApplyStatusBadge {...payload} />
          {raw}
        </>
      );
    }
    case 'raw':
      return raw;
  }
}
