import { describe, expect, it } from 'vitest';
import { graphAnnouncement, phaseChipState, PHASE_CHIPS, roleColor, statusColor } from './graphLook';

describe('graph look', () => {
  it.each([
    ['analyst', '#d97706'],
    ['researcher', '#2563eb'],
    ['', '#2563eb'],
  ])('role %s is %s', (role, colour) => {
    expect(roleColor(role)).toBe(colour);
  });

  it('hashes long roles without leaving 32 unsigned bits', () => {
    expect(roleColor('a very long role name that overflows the hash many times over')).toMatch(/^#[0-9a-f]{6}$/);
  });

  it('colours statuses', () => {
    expect(statusColor('succeeded')).toBe('#16a34a');
    expect(statusColor('rejected')).toBe('#d97706');
  });

  it.each([
    ['created', ['later', 'later', 'later', 'later', 'later', 'later']],
    ['verify', ['past', 'past', 'current', 'later', 'later', 'later']],
    ['done', ['past', 'past', 'past', 'past', 'past', 'current']],
  ] as const)('chips in the %s phase', (phase, states) => {
    expect(PHASE_CHIPS.map((chip) => phaseChipState(chip, phase))).toEqual(states);
  });

  it('announces the phase and the outcome', () => {
    expect(graphAnnouncement({ phase: 'created' })).toBe('Created — running');
    expect(graphAnnouncement({ phase: 'done', status: 'completed' })).toBe('Done — completed');
  });
});
