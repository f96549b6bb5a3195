import { describe, expect, it } from 'vitest';
import type { BugReportBundle } from '../../api';
import { bugReportCounts, formatBugReport } from './bugReport';

function bundle(overrides: Partial<BugReportBundle> = {}): BugReportBundle {
  return {
    reportId: 'bug-1',
    generatedAt: '2026-08-17T10:00:00.000Z',
    app: { version: '0.3.4', os: 'linux', arch: 'x86_64' },
    engine: { state: 'ready', safetyLabel: 'read-only', connectedSystemCount: 1 },
    summary: { summary: 'Crash on save', steps: '1. open\n2. save' },
    logs: [
      { id: 'a', ts: Date.UTC(2026, 7, 17, 9, 59, 58, 7), level: 'error', src: 'backend', msg: 'save failed' },
      { id: 'b', ts: Date.UTC(2026, 7, 17, 9, 59, 59), level: 'warn', src: 'frontend', msg: 'slow' },
    ],
    stats: { totalLogs: 40, includedLogs: 2, droppedLogs: 0, errorCount: 1, warnCount: 1, redactionCount: 3 },
    redactions: [],
    manifest: { schemaVersion: '1', source: 'ring', generatedAt: '2026-08-17T10:00:00.000Z' },
    ...overrides,
  };
}

describe('formatBugReport', () => {
  it('writes the whole report, missing texts as "(not provided)" and logs with ISO times', () => {
    expect(formatBugReport(bundle())).toBe(
      [
        '# Bug Report bug-1',
        '',
        'Generated: 2026-08-17T10:00:00.000Z',
        'App: 0.3.4 (linux/x86_64)',
        'Engine: ready (read-only)',
        '',
        '## Summary',
        'Crash on save',
        '',
        '## Steps to Reproduce',
        '1. open\n2. save',
        '',
        '## Expected',
        '(not provided)',
        '',
        '## Actual',
        '(not provided)',
        '',
        '## Stats',
        'Logs: 2/40, errors: 1, warnings: 1, redactions: 3',
        '',
        '## Logs',
        '2026-08-17T09:59:58.007Z [error] (backend) save failed',
        '2026-08-17T09:59:59.000Z [warn] (frontend) slow',
      ].join('\n'),
    );
  });

  it('names an empty engine state and a missing safety label "unknown", and ends on "## Logs" without lines', () => {
    const text = formatBugReport(bundle({ engine: { state: '', connectedSystemCount: 0 }, logs: [] }));
    expect(text).toContain('\nEngine: unknown (unknown)\n');
    expect(text.endsWith('\n## Logs')).toBe(true);
  });
});

describe('bugReportCounts', () => {
  it('reads the stats, 0 for what is absent', () => {
    expect(bugReportCounts(bundle())).toEqual(['1 errors', '1 warn', '2 logs', '3 redactions']);
    expect(bugReportCounts(bundle({ stats: { includedLogs: 4 } as BugReportBundle['stats'] }))).toEqual([
      '0 errors',
      '0 warn',
      '4 logs',
      '0 redactions',
    ]);
  });
});
