import { describe, expect, it } from 'vitest';
import { normalizeBugReportBundle } from './support';

const valid = {
  reportId: 'br-1',
  generatedAt: '2026-12-15T10:00:00Z',
  app: { version: '0.3.4', os: 'linux', arch: 'x86_64' },
  engine: { state: 'ready', connectedSystemCount: 0 },
  summary: {},
  logs: [],
  stats: { totalLogs: 0, includedLogs: 0, droppedLogs: 0, errorCount: 0, warnCount: 0, redactionCount: 0 },
  manifest: { schemaVersion: '1', source: 'engine', generatedAt: '2026-12-15T10:00:00Z' },
};

describe('normalizeBugReportBundle', () => {
  it.each([
    ['a list', [valid], 'bug report: invalid response'],
    ['null', null, 'bug report: invalid response'],
    ['a text', 'ok', 'bug report: invalid response'],
    ['an empty reportId', { ...valid, reportId: '' }, 'bug report: missing reportId'],
    ['a numeric reportId', { ...valid, reportId: 7 }, 'bug report: missing reportId'],
    ['no generatedAt', { ...valid, generatedAt: undefined }, 'bug report: missing generatedAt'],
    ['logs that are not a list', { ...valid, logs: {} }, 'bug report: missing logs'],
    ['no stats', { ...valid, stats: undefined }, 'bug report: missing stats'],
    ['stats without includedLogs', { ...valid, stats: { totalLogs: 3 } }, 'bug report: missing stats'],
    ['a textual includedLogs', { ...valid, stats: { includedLogs: '3' } }, 'bug report: missing stats'],
  ])('rejects %s', (_what, body, message) => {
    expect(() => normalizeBugReportBundle(body)).toThrow(new Error(message));
  });

  it('reports the first failing check when several fail', () => {
    expect(() => normalizeBugReportBundle({ reportId: '', logs: 1 })).toThrow('bug report: missing reportId');
  });

  it('keeps the bundle and gives missing redactions as an empty list', () => {
    expect(normalizeBugReportBundle(valid)).toEqual({ ...valid, redactions: [] });
    expect(normalizeBugReportBundle({ ...valid, redactions: ['token'] }).redactions).toEqual(['token']);
  });
});
