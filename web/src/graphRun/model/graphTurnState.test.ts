import { describe, expect, it } from 'vitest';
import type { GraphPlan } from '../../api';
import { foldNodeTick, initGraphTurnState, levels } from './graphTurnState';

const PLAN: GraphPlan = {
  objective: 'o',
  workers: [
    { id: 'A', role: 'r', objective: 'a' },
    { id: 'B', role: 'r', objective: 'b', dependsOn: ['A'] },
    { id: 'C', role: 'r', objective: 'c', dependsOn: ['A', 'ghost'] },
    { id: 'D', role: 'r', objective: 'd', dependsOn: ['B', 'C'] },
  ],
};

describe('graph turn state', () => {
  it('lays the workers out by level and lane, one edge per dependency', () => {
    expect(levels(PLAN)).toEqual([['A'], ['B', 'C'], ['D']]);
    const state = initGraphTurnState('run-1', PLAN);
    expect(state.positions).toEqual({
      A: { x: 40, y: 40 },
      B: { x: 260, y: 40 },
      C: { x: 260, y: 150 },
      D: { x: 480, y: 40 },
    });
    expect(state.edges).toHaveLength(5);
    expect(state).toMatchObject({ runId: 'run-1', phase: 'plan', nodeStatus: { A: 'pending', D: 'pending' } });
    expect(state.status).toBeUndefined();
  });

  it('gives workers in a cycle no level', () => {
    const cyclic: GraphPlan = {
      objective: 'o',
      workers: [
        { id: 'x', role: 'r', objective: '', dependsOn: ['y'] },
        { id: 'y', role: 'r', objective: '', dependsOn: ['x'] },
        { id: 'z', role: 'r', objective: '' },
      ],
    };
    expect(levels(cyclic)).toEqual([['z']]);
  });

  it.each([
    ['started then succeeded', ['node.started', 'node.succeeded'], 'succeeded'],
    ['an unknown kind on a pending worker', ['node.exploded'], 'pending'],
    ['no kind after running', ['node.started', undefined], 'running'],
  ])('folds %s', (_name, kinds, status) => {
    let statuses = initGraphTurnState('r', PLAN).nodeStatus;
    const before = statuses;
    for (const kind of kinds) statuses = foldNodeTick(statuses, 'B', kind);
    expect(statuses).toEqual({ ...before, B: status });
    expect(before.B).toBe('pending');
  });
});
