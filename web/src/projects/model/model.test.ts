import { describe, expect, it } from 'vitest';
import type { CodingRunView } from '../../api';
import { BRIEF_PHASES, phaseMark } from './briefPhases';
import { handoffOutcome } from './handoff';
import { isSafeRelativePath } from './pathGuard';

describe('isSafeRelativePath', () => {
  it.each([
    ['src/zcl_demo.abap', true],
    ['README.md', true],
    ['src\\win\\file.abap', true],
    ['a..b/c.txt', true],
    ['', false],
    ['   ', false],
    ['/etc/passwd', false],
    ['\\root\\file', false],
    ['\\\\server\\share\\file', false],
    ['//server/share/file', false],
    ['C:\\Windows\\x', false],
    ['c:relative', false],
    ['~/notes.md', false],
    ['~user/x', false],
    ['../outside.txt', false],
    ['src/../../outside.txt', false],
    ['src\\..\\..\\outside.txt', false],
    ['src/..', false],
    ['src/ok\0.abap', false],
  ])('%j is safe: %s', (path, safe) => {
    expect(isSafeRelativePath(path)).toBe(safe);
  });
});

const view = (extra: Partial<CodingRunView>): CodingRunView => ({
  projectId: 'p',
  phase: 'awaiting-plan-approval',
  status: 'blocked',
  package: {},
  readiness: { ready: false },
  ...extra,
});

describe('handoffOutcome', () => {
  it('counts a run id as success even when the run reports blocked', () => {
    const outcome = handoffOutcome(
      view({ runId: 'run-7', readiness: { ready: false, blocking: ['spec incomplete'] } }),
      'spec-first',
    );
    expect(outcome).toMatchObject({
      kind: 'created',
      line: 'Coding run run-7 created — phase awaiting-plan-approval.',
    });
  });

  it.each([
    ['spec-first', true],
    ['apply', false],
  ] as const)('lists the rules of a blocked %s handoff, overridable: %s', (mode, overridable) => {
    const outcome = handoffOutcome(view({ readiness: { ready: false, blocking: ['no DEV target', 'critic'] } }), mode);
    expect(outcome).toEqual({ kind: 'blocked', rules: ['no DEV target', 'critic'], overridable });
  });

  it('reports nothing for an answer without run id or rules', () => {
    expect(handoffOutcome(view({}), 'spec-first')).toEqual({ kind: 'none' });
  });
});

describe('phaseMark', () => {
  it('marks the phases before the current one done', () => {
    expect(BRIEF_PHASES.map(({ phase }) => phaseMark(phase, 'acceptance'))).toEqual([
      'done',
      'done',
      'active',
      'pending',
      'pending',
    ]);
  });
});
