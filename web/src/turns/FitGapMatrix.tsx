import './turns.css';
import type { FitGapAnalyzeResult, FitGapRow } from '../api';
import { fitGapSummary, tone } from './model/results';

export interface FitGapMatrixProps {
  result: FitGapAnalyzeResult;
}

// The result is the engine's JSON: only strings and lists of them are taken as text.
const text = (value: unknown): string | undefined => (typeof value === 'string' && value !== '' ? value : undefined);
const list = <T,>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

export function FitGapMatrix({ result }: FitGapMatrixProps) {
  const report = result.report;
  const rows = list<FitGapRow>(report.fitGapMatrix);
  if (rows.length === 0) return <p className="fit-gap-empty">No fit-gap rows were produced.</p>;
  const requirements = new Map(list<{ id: unknown; text: unknown }>(report.requirements).map((r) => [r.id, r.text]));
  const scope = text(report.scope);
  return (
    <div className="fit-gap">
      <p className="fit-gap-meta">
        {`Run ${text(report.runId) ?? ''}${scope ? ` · scope ${scope}` : ''} · ${rows.length} row(s)`}
      </p>
      <ul className="fit-gap-summary" aria-label="Fit-gap summary">
        {fitGapSummary(rows).map((chip) => (
          <li key={chip.classification} className="fit-gap-chip" data-tone={tone(chip.classification)}>
            {chip.text}
          </li>
        ))}
      </ul>
      <ol className="fit-gap-rows">
        {/* eslint-disable-next-line orvia-engine/drawn-rows -- one turn's fit-gap rows, drawn with the turn */}
        {rows.map((row, index) => {
          const questions = list<unknown>(row.validationQuestions)
            .map(text)
            .filter((q) => q !== undefined);
          const level = text(row.confidence?.level);
          return (
            <li key={text(row.id) ?? index} className="fit-gap-row">
              <p>
                <span className="fit-gap-chip" data-tone={tone(row.classification)}>
                  {text(row.classification) ?? ''}
                </span>{' '}
                {text(requirements.get(row.requirementId)) ?? text(row.requirementId) ?? ''}
              </p>
              {text(row.sourceBehavior) && (
                <p>
                  <strong>Source:</strong> {row.sourceBehavior}
                </p>
              )}
              {text(row.targetCapability) && (
                <p>
                  <strong>Target:</strong> {row.targetCapability}
                </p>
              )}
              {text(row.rationale) && <p>{row.rationale}</p>}
              {text(row.recommendation) && (
                <p>
                  <strong>Recommendation:</strong> {row.recommendation}
                </p>
              )}
              {questions.length > 0 && (
                <ul className="fit-gap-questions">
                  {questions.map((question, i) => (
                    <li key={i}>{question}</li>
                  ))}
                </ul>
              )}
              {level && <p className="fit-gap-confidence">{`confidence: ${level}`}</p>}
            </li>
          );
        })}
      </ol>
    </div>
  );
}
