import { describe, expect, it } from 'vitest';
import { breakpointCall, debuggerOutcome } from './debuggerTools';

describe('breakpointCall', () => {
  it.each([
    ['', '1'],
    ['  ', '3'],
    ['ZCL_DEMO', ''],
    ['ZCL_DEMO', '0'],
    ['ZCL_DEMO', '2.5'],
    ['ZCL_DEMO', '-1'],
  ])('program %j at line %j sends nothing', (program, line) => {
    expect(breakpointCall(program, line)).toBeNull();
  });

  it('sends a line breakpoint with the line as a number', () => {
    expect(breakpointCall(' ZCL_DEMO ', '12')).toEqual({
      tool: 'SetBreakpoint',
      arguments: { kind: 'line', program: 'ZCL_DEMO', line: 12 },
    });
  });
});

describe('debuggerOutcome', () => {
  const result = (IsError: boolean, Content: string) => ({
    RequestID: 'debug-1',
    Tool: 'DebuggerStep',
    Content,
    IsError,
    Events: [],
  });
  it.each([
    [
      { ok: true, result: result(false, 'stack') },
      { ok: true, content: 'stack' },
    ],
    [
      { ok: false, error: 'engine unavailable' },
      { ok: false, message: 'engine unavailable' },
    ],
    [
      { ok: false, result: result(true, 'no session') },
      { ok: false, message: 'no session' },
    ],
    [
      { ok: true, result: result(true, '') },
      { ok: false, message: 'tool error' },
    ],
    [{ ok: true }, { ok: false, message: 'Tool call failed' }],
    [
      {
        ok: false,
        denial: { RequestID: 'debug-1', Scope: '', Tool: 'DebuggerStep', Reason: 'safety-blocked', Detail: '' },
      },
      { ok: false, message: 'Tool call failed' },
    ],
  ] as const)('%o reads as %o', (answer, outcome) => {
    expect(debuggerOutcome(answer)).toEqual(outcome);
  });
});
