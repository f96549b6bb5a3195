import { describe, expect, it } from 'vitest';
import { buildLogRow, labelForKind, phaseStageIndex, renderDetail, severityForKind, STAGE_ORDER } from './buildLog';

describe('build-stage log', () => {
  it.each([
    ['created', -1],
    ['brief', 0],
    ['spec', 1],
    ['domain', 2],
    ['architecture', 3],
    ['awaiting-spec-approval', 3],
    ['contract', 4],
    ['plan', 5],
    ['awaiting-plan-approval', 5],
    ['implement', 6],
    ['gates', 7],
    ['review', 8],
    ['awaiting-review-approval', 8],
    ['awaiting-final-approval', 8],
    ['completed', 10],
    ['failed', 10],
    ['cancelled', 10],
    ['stale', 10],
    ['constructor', 10],
  ])('phase %s is at stage place %i', (phase, place) => {
    expect(phaseStageIndex(phase)).toBe(place);
  });

  it('never makes the human-approval stage current', () => {
    const approval = STAGE_ORDER.indexOf('approval');
    const phases = ['created', 'brief', 'spec', 'awaiting-final-approval', 'completed', 'review'];
    expect(phases.filter((phase) => phaseStageIndex(phase) === approval)).toEqual([]);
  });

  it.each([
    ['run.failed', 'error', 'failed'],
    ['stage.failed', 'error', 'failed'],
    ['run.cancelled', 'warn', 'cancelled'],
    ['approval.requested', 'warn', 'approval'],
    ['artifact.ready', 'warn', 'artifact'],
    ['approval.resolved', 'info', 'approval'],
    ['stage.started', 'info', 'started'],
    ['stage.completed', 'info', 'completed'],
    ['run.responded', 'info', 'responded'],
    ['phase.changed', 'info', 'phase'],
    ['gate.custom', 'info', 'custom'],
    ['bare', 'info', 'bare'],
  ])('%s is an %s row tagged %s', (kind, severity, tag) => {
    expect([severityForKind(kind), labelForKind(kind)]).toEqual([severity, tag]);
  });

  it.each([
    ['text', 'text'],
    [{ reason: 'no transport' }, 'no transport'],
    [{ kind: 'spec', size: 1200 }, 'spec (1200 bytes)'],
    [{ kind: 'spec', size: '1200' }, 'spec'],
    [{ approved: true }, 'approved'],
    [{ approved: false }, 'denied'],
    [{ reason: 7, approved: false }, 'denied'],
    [{ objects: ['a'] }, ''],
    [[1], ''],
    [null, ''],
  ])('detail %j reads %j', (detail, text) => {
    expect(renderDetail(detail)).toBe(text);
  });

  it('reads a ready specification artifact as a warning with its size', () => {
    const row = buildLogRow({
      kind: 'artifact.ready',
      phase: 'spec',
      occurredAt: '2026-07-20T10:00:05Z',
      detail: { kind: 'spec', size: 1200 },
    });
    expect(row).toEqual({
      time: '10:00:05',
      severity: 'warn',
      icon: '⚠',
      tag: 'artifact',
      text: 'spec spec (1200 bytes)',
    });
  });
});
