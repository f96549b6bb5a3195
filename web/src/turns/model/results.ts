// The tool-result renderers' rules: fit-gap tones and summary, apply-status labels.
import type { FitGapClassification, FitGapRow } from '../../api';

export type Tone = 'green' | 'amber' | 'red' | 'blue' | 'gray';

export function tone(classification: string): Tone {
  switch (classification) {
    case 'Fit':
      return 'green';
    case 'Partial Fit':
      return 'amber';
    case 'Gap':
      return 'red';
    case 'Decision Required':
      return 'blue';
    default:
      return 'gray';
  }
}

const SUMMARY_ORDER: readonly [FitGapClassification, string][] = [
  ['Fit', 'Fit'],
  ['Partial Fit', 'Partial'],
  ['Decision Required', 'Decision'],
  ['Unclear', 'Unclear'],
  ['Gap', 'Gap'],
];

export interface SummaryChip {
  classification: FitGapClassification;
  text: string;
}

export function fitGapSummary(rows: readonly Pick<FitGapRow, 'classification'>[]): SummaryChip[] {
  return SUMMARY_ORDER.flatMap(([classification, short]) => {
    const count = rows.filter((row) => row.classification === classification).length;
    return count > 0 ? [{ classification, text: `${short}: ${count}` }] : [];
  });
}

const APPLY_LABELS: Readonly<Record<string, string>> = {
  applied: 'Applied',
  'payload-prepared': 'Propose-only · apply manually',
  'dry-run': 'Dry-run · nothing changed',
  'sap-rejected': 'SAP rejected',
  'no-proposal': 'No proposal',
};

const PROPOSE_ONLY_TIP = 'Propose-only: the BAPI payload was marshaled but NOT sent. Apply manually.';

export interface ApplyBadge {
  /** A known outcome, or "unknown". */
  kind: string;
  label: string;
  name: string;
  tooltip?: string;
}

const notBlank = (text: string | undefined): text is string => text !== undefined && text.trim() !== '';

export function applyBadge(status: string, detail?: string, summary?: string): ApplyBadge | null {
  if (status === '') return null;
  const known = Object.hasOwn(APPLY_LABELS, status);
  const tooltip = notBlank(summary)
    ? summary
    : notBlank(detail)
      ? detail
      : status === 'payload-prepared'
        ? PROPOSE_ONLY_TIP
        : undefined;
  return {
    kind: known ? status : 'unknown',
    label: known ? APPLY_LABELS[status] : `Unknown: ${status}`,
    name: known ? status : `unknown apply status: ${status}`,
    ...(tooltip !== undefined ? { tooltip } : {}),
  };
}
