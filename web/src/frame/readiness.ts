import { type ReadinessResponse, messageOf } from '../api';
import type { IconName } from '../ui';

export const READINESS_CHECKING: ReadinessResponse = {
  overall: 'checking',
  message: 'Checking engine...',
  checks: [],
};

/** A probe in flight: the previous checks stay visible. */
export function readinessChecking(previous: ReadinessResponse): ReadinessResponse {
  return { ...previous, overall: 'checking', message: READINESS_CHECKING.message };
}

/** What a failed probe shows: every check in error, each offering Retry. */
export function readinessFailure(err: unknown): ReadinessResponse {
  const message = `Readiness check failed: ${messageOf(err)}`;
  return {
    overall: 'error',
    message,
    checks: [
      { id: 'tov', label: 'Quarn', status: 'error', message, action: 'retry' },
      {
        id: 'sap',
        label: 'SAP system',
        status: 'error',
        message: 'SAP check skipped because readiness failed.',
        action: 'retry',
      },
      {
        id: 'llm',
        label: 'LLM provider',
        status: 'error',
        message: 'LLM check skipped because readiness failed.',
        action: 'retry',
      },
    ],
  };
}

export interface ReadinessSummary {
  label: string;
  icon: IconName;
  issues: number;
  accessibleName: string;
}

/** The readiness control's label, glyph, problem count and accessible name. */
export function summarizeReadiness(readiness: ReadinessResponse): ReadinessSummary {
  const issues = readiness.checks.filter((check) => check.status !== 'ready').length;
  if (readiness.overall === 'ready') {
    return { label: 'Engine ready', icon: 'ready', issues, accessibleName: 'Engine ready. Open diagnostics.' };
  }
  if (readiness.overall === 'checking') {
    return { label: 'Checking...', icon: 'checking', issues, accessibleName: 'Checking engine. Open diagnostics.' };
  }
  const problems = issues === 1 ? 'problem' : 'problems';
  return {
    label: 'Engine issue',
    icon: 'error',
    issues,
    accessibleName: `Engine issue, ${issues} ${problems}. Open diagnostics.`,
  };
}
