// Wire records of the bug report and the feedback, and the check of the bug-report answer.

import * as v from '../core/schema';
import type { LogEntry } from './logs';

export interface BugReportRequest {
  summary?: string;
  steps?: string;
  expected?: string;
  actual?: string;
  /** Most log records to include. */
  limit?: number;
}

export interface BugReportSummary {
  summary?: string;
  steps?: string;
  expected?: string;
  actual?: string;
}

export interface BugReportApp {
  version: string;
  os: string;
  arch: string;
}

export interface BugReportEngine {
  state: string;
  personaId?: string;
  safetyLabel?: string;
  workspaceId?: string;
  connectedSystemCount: number;
  sidecarBinary?: string;
}

export interface BugReportStats {
  totalLogs: number;
  includedLogs: number;
  droppedLogs: number;
  errorCount: number;
  warnCount: number;
  redactionCount: number;
}

export interface BugReportManifest {
  schemaVersion: string;
  source: string;
  generatedAt: string;
}

export interface BugReportBundle {
  reportId: string;
  generatedAt: string;
  app: BugReportApp;
  engine: BugReportEngine;
  summary: BugReportSummary;
  logs: LogEntry[];
  stats: BugReportStats;
  redactions: string[];
  manifest: BugReportManifest;
}

export type FeedbackKind = 'feedback' | 'feature_request';
export type FeedbackCategory = 'general' | 'ui' | 'performance' | 'integration' | 'other';
export type FeedbackPriority = 'low' | 'medium' | 'high';

export interface FeedbackRequest {
  kind: FeedbackKind;
  category: FeedbackCategory;
  message: string;
  title?: string;
  why?: string;
  priority?: FeedbackPriority;
  /** A contact the user chose to give; passed on unchanged. */
  email?: string;
  includeDiagnostics?: boolean;
}

export const FeedbackResponseSchema = v.object({
  feedbackId: v.string(),
  submittedAt: v.string(),
  /** False: saved to `localPath` instead of reaching the cloud. */
  delivered: v.boolean(),
  localPath: v.optional(v.string()),
  /** Categories of secrets removed; empty when the answer lacks them. */
  redactions: v.optional(v.array(v.string()), () => []),
});
export type FeedbackResponse = v.InferOutput<typeof FeedbackResponseSchema>;

function isNonEmptyString(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

/**
 * Checks a successful bug-report answer and gives the bundle; fails with the first check that
 * does not hold, so a half-written report never reaches the user as a success.
 */
export function normalizeBugReportBundle(body: unknown): BugReportBundle {
  if (typeof body !== 'object' || body === null || Array.isArray(body)) {
    throw new Error('bug report: invalid response');
  }
  const raw = body as Record<string, unknown>;
  if (!isNonEmptyString(raw.reportId)) throw new Error('bug report: missing reportId');
  if (!isNonEmptyString(raw.generatedAt)) throw new Error('bug report: missing generatedAt');
  if (!Array.isArray(raw.logs)) throw new Error('bug report: missing logs');
  const stats = raw.stats as Record<string, unknown> | null | undefined;
  if (typeof stats !== 'object' || stats === null || typeof stats.includedLogs !== 'number') {
    throw new Error('bug report: missing stats');
  }
  const bundle = raw as unknown as BugReportBundle;
  return { ...bundle, redactions: Array.isArray(raw.redactions) ? bundle.redactions : [] };
}
