// The bug report as Markdown, for the clipboard and the downloaded file.
import type { BugReportBundle } from '../../api';

/** The most log lines a report includes. */
export const BUG_REPORT_LOG_LIMIT = 500;

const orNotProvided = (text: string | undefined) => (text ? text : '(not provided)');

export function formatBugReport(bundle: BugReportBundle): string {
  const { app, engine, summary, stats } = bundle;
  return [
    `# Bug Report ${bundle.reportId}`,
    '',
    `Generated: ${bundle.generatedAt}`,
    `App: ${app.version} (${app.os}/${app.arch})`,
    `Engine: ${engine.state || 'unknown'} (${engine.safetyLabel || 'unknown'})`,
    '',
    '## Summary',
    orNotProvided(summary.summary),
    '',
    '## Steps to Reproduce',
    orNotProvided(summary.steps),
    '',
    '## Expected',
    orNotProvided(summary.expected),
    '',
    '## Actual',
    orNotProvided(summary.actual),
    '',
    '## Stats',
    `Logs: ${stats.includedLogs}/${stats.totalLogs}, errors: ${stats.errorCount}, warnings: ${stats.warnCount}, redactions: ${stats.redactionCount}`,
    '',
    '## Logs',
    ...bundle.logs.map((entry) => `${new Date(entry.ts).toISOString()} [${entry.level}] (${entry.src}) ${entry.msg}`),
  ].join('\n');
}

/** The dialog's counts line: errors, warnings, included lines and redactions (0 when absent). */
export function bugReportCounts(bundle: BugReportBundle): string[] {
  const stats: Partial<BugReportBundle['stats']> = bundle.stats ?? {};
  return [
    `${stats.errorCount ?? 0} errors`,
    `${stats.warnCount ?? 0} warn`,
    `${stats.includedLogs ?? 0} logs`,
    `${stats.redactionCount ?? 0} redactions`,
  ];
}
