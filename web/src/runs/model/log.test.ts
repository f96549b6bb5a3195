import { describe, expect, it } from 'vitest';
import { impactSeverity, labelForKind, logRow, renderDetail, severityForKind, shortTime } from './log';
import { buildTimeline, chipTitle } from './timeline';

describe('activity-log helpers', () => {
  it.each([
    ['run.failed', 'error'],
    ['budget.hit', 'error'],
    ['run.stale', 'error'],
    ['review.finding', 'warn'],
    ['conflict.detected', 'warn'],
    ['run.cancelled', 'warn'],
    ['verify.failed', 'warn'],
    ['impact.completed', 'warn'],
    ['phase.changed', 'info'],
    ['anything', 'info'],
  ])('severity of %s is %s', (kind, severity) => {
    expect(severityForKind(kind)).toBe(severity);
  });

  it.each([
    [{ verdict: 'red' }, 'error'],
    [{ verdict: 'amber' }, 'warn'],
    [{ verdict: 'green' }, 'info'],
    ['red', 'info'],
    [null, 'info'],
  ])('impact severity of %j is %s', (detail, severity) => {
    expect(impactSeverity(detail)).toBe(severity);
  });

  it.each([
    ['a reason', 'a reason'],
    [{ objects: ['a', 'b'] }, 'a, b'],
    [{ objects: ['a', 3, 'b'] }, 'a, b'],
    [{ objects: [1], verdict: 'green' }, 'green'],
    [{ verdict: 'amber', summary: '3 objects' }, 'amber: 3 objects'],
    [{ verdict: 'green', reasons: ['x', 'y'] }, 'green: x; y'],
    [{ verdict: 'green', summary: '', reasons: [7, 'x'] }, 'green: x'],
    [{ verdict: 'green', reasons: [] }, 'green'],
    [{ other: 1 }, ''],
    [42, ''],
    [undefined, ''],
  ])('detail %j reads %j', (detail, text) => {
    expect(renderDetail(detail)).toBe(text);
  });

  it.each([
    ['phase.changed', 'phase'],
    ['approval.resolved', 'approval'],
    ['sap.write.completed', 'applied'],
    ['budget.extended', 'budget-extended'],
    ['verify.failed', 'verify-failed'],
    ['impact.completed', 'impact-checked'],
    ['custom.thing', 'thing'],
    ['custom', 'custom'],
    ['constructor', 'constructor'],
  ])('tag of %s is %s', (kind, tag) => {
    expect(labelForKind(kind)).toBe(tag);
  });

  it.each([
    ['2026-07-11T09:05:03Z', '09:05:03'],
    ['2026-07-11T23:59:59+02:00', '21:59:59'],
    ['soon', 'soon'],
  ])('time of %s is %s', (stamp, time) => {
    expect(shortTime(stamp)).toBe(time);
  });

  it.each([
    [
      { kind: 'phase.changed', transition: 'start-run', phase: 'preflight', occurredAt: '2026-07-11T09:00:05Z' },
      { time: '09:00:05', icon: '·', tag: 'phase', text: 'start-run → preflight' },
    ],
    [
      {
        kind: 'impact.completed',
        phase: 'reviewing',
        occurredAt: 'x',
        detail: { verdict: 'red', summary: '2 callers' },
      },
      { severity: 'error', icon: '✗', tag: 'impact-checked', text: 'reviewing red: 2 callers' },
    ],
    [
      { kind: 'impact.completed', phase: 'reviewing', occurredAt: 'x', detail: { verdict: 'green' } },
      { severity: 'info', text: 'reviewing green' },
    ],
  ])('row of %j', (event, row) => {
    expect(logRow(event)).toMatchObject(row);
  });
});

describe('phase timeline', () => {
  const shape = (phase: string) =>
    buildTimeline(phase).items.map((item) =>
      item.type === 'chip' ? `+${item.count} ${item.side}` : `${item.phase}:${item.state}`,
    );

  it.each([
    [
      'implementing',
      'Phase 6 of 12',
      '5 done',
      ['+4 before', 'red:done', 'implementing:current', 'local-validating:todo', '+5 after'],
    ],
    ['draft', 'Phase 1 of 12', '0 done', ['draft:current', 'preflight:todo', '+10 after']],
    [
      'awaiting-plan-approval',
      'Phase 4 of 12',
      '3 done',
      ['+2 before', 'planning:done', 'awaiting-plan-approval:current', 'red:todo', '+7 after'],
    ],
    ['completed', 'Phase 12 of 12', '11 done', ['+10 before', 'sap-validating:done', 'completed:current']],
    ['failed', 'failed', undefined, ['+11 before', 'completed:todo']],
  ])('%s', (phase, position, done, items) => {
    const timeline = buildTimeline(phase);
    expect([timeline.position, timeline.done]).toEqual([position, done]);
    expect(shape(phase)).toEqual(items);
  });

  it.each([
    [1, 'before', '1 phase before the current phase'],
    [4, 'after', '4 phases after the current phase'],
  ] as const)('chip of %i %s is titled %s', (count, side, title) => {
    expect(chipTitle(count, side)).toBe(title);
  });
});
