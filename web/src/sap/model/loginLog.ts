// The text and name of the downloaded SAP login log.
import type { LoginLogSummary } from '../../api';

const EMPTY_LOG = '(no login log and no diagnostics available)';

/** The file's text: the redacted tail, then the diagnostics when the engine sent them. */
export function formatLoginLogText(summary: LoginLogSummary): string {
  const { tail, diagnostics } = summary;
  if (!diagnostics) return tail.trim() === '' ? EMPTY_LOG : tail;
  const lines: string[] = [];
  if (tail.trim() !== '') lines.push(tail.replace(/[\r\n]+$/, ''));
  lines.push(
    '',
    '--- Diagnostics ---',
    `generatedAt: ${diagnostics.generatedAt}`,
    `bridge: up=${diagnostics.bridgeUp} goos=${diagnostics.goos} goarch=${diagnostics.goarch} cgo=${diagnostics.cgo}`,
  );
  const system = diagnostics.activeSystem;
  if (system) {
    lines.push(
      `activeSystem: id=${system.id || '?'} auth=${system.auth || '?'} client=${system.client || '?'} ` +
        `hasUrl=${system.hasUrl} hasUser=${system.hasUser} credFlags=${system.credFlags || 'none'}`,
    );
  }
  if (diagnostics.logTail?.length) {
    lines.push('', '--- Recent activity (request-log tail) ---', ...diagnostics.logTail);
  }
  return lines.join('\n');
}

/** The download's file name; a row id may hold a URL, which no file name can carry. */
export function loginLogFileName(systemId?: string): string {
  return `${(systemId || 'orvia').replace(/[^A-Za-z0-9._-]/g, '_')}-login.log`;
}
