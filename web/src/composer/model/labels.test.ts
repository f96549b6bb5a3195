import { describe, expect, it } from 'vitest';
import { autoSkillHint } from './autoSkillHint';
import { compactCount, contextSummary, contextTooltip, pressureBand, ringBand } from './contextGauge';
import { matchesFilter } from './filter';
import { authIconName, authLabel, pinFirst, systemLabel, systemsSummary } from './systems';

describe('systems', () => {
  it.each([
    [{ id: 'sys-dev', name: 'DEV', client: '100' }, 'DEV (100)'],
    [{ id: 'sys-x', name: '' }, 'sys-x'],
    [{ id: 'sys-y', name: 'Y' }, 'Y'],
  ])('systemLabel %j', (system, label) => {
    expect(systemLabel(system)).toBe(label);
  });

  it.each([
    [undefined, 'auth-password', 'Password'],
    ['SPNEGO', 'auth-sso', 'Windows SSO'],
    ['clientcert', 'auth-cert', 'Client certificate / Smart card'],
    ['kerberos', 'auth-password', 'Password'],
  ])('auth %s', (authMethod, icon, label) => {
    expect(authIconName({ authMethod })).toBe(icon);
    expect(authLabel({ authMethod })).toBe(label);
  });

  const offered = [
    { id: 'a', name: 'DEV', client: '100' },
    { id: 'b', name: 'QA' },
  ];
  it.each([
    [[], 'no system', 'Attach SAP systems — none'],
    [['b'], 'QA', 'Attach SAP systems — QA'],
    [['gone'], 'DEV (100)', 'Attach SAP systems — DEV (100)'],
    [['a', 'b', 'gone'], '3 systems', 'Attach SAP systems — 3 attached'],
  ])('summary of %j', (ids, summary, accessibleName) => {
    expect(systemsSummary(offered, ids)).toEqual({ summary, accessibleName });
  });

  it('pins one id to the front and keeps the rest in order', () => {
    expect(pinFirst(['a', 'b', 'c'], 'c')).toEqual(['c', 'a', 'b']);
  });
});

describe('context gauge texts', () => {
  it.each([
    [0, '0'],
    [-5, '0'],
    [999.4, '999'],
    [1000, '1k'],
    [3200, '3.2k'],
    [9960, '10k'],
    [124000, '124k'],
    [1_250_000, '1250k'],
  ])('compactCount(%d) = %s', (n, text) => {
    expect(compactCount(n)).toBe(text);
  });

  it('writes comma separators and marks estimates', () => {
    expect(contextSummary(3200.4, 128000, '3%', false)).toBe('3,200 / 128,000 (3%) · estimate');
    expect(contextSummary(1234567, 2000000, '62%', true)).toBe('1,234,567 / 2,000,000 (62%)');
    expect(contextTooltip('s', { prompt: 3200, completion: 124000, total: 127200 })).toBe(
      's · used: 3.2k in, 124k out',
    );
    expect(contextTooltip('s', undefined)).toBe('s');
  });

  it.each([
    [0.79, null, 'warning'],
    [0.8, 'near', 'warning'],
    [0.95, 'near', 'full'],
    [1.3, 'at', 'full'],
    [0.7, null, 'good'],
  ])('ratio %d: pressure %s, ring %s', (ratio, band, ring) => {
    expect(pressureBand(ratio)).toBe(band);
    expect(ringBand(ratio)).toBe(ring);
  });
});

describe('autoSkillHint', () => {
  it.each([
    ['stage2-confidence', 'No confident match'],
    ['skip-stage1', 'Classifier unavailable'],
    ['skip-stage2', 'Classifier unavailable'],
    ['skip-stage1-empty', 'No auto match'],
  ])('%s reads %s', (source, label) => {
    expect(autoSkillHint({ source }).label).toBe(label);
  });
});

describe('matchesFilter', () => {
  it('matches any field ignoring case, and everything when blank', () => {
    expect(matchesFilter('  ', ['x'])).toBe(true);
    expect(matchesFilter('JIR', ['Client', undefined, 'jira'])).toBe(true);
    expect(matchesFilter('sap', ['Client', 'jira'])).toBe(false);
  });
});
