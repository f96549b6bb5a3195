// The debugger panel's buttons as engine tool calls, and how an answer reads.
import type { CallRequest, CallResponse } from '../../api';

export type DebuggerStep = 'stepInto' | 'stepOver' | 'stepReturn' | 'stepContinue';

export const STEP_BUTTONS: readonly { label: string; step: DebuggerStep }[] = [
  { label: 'Into', step: 'stepInto' },
  { label: 'Over', step: 'stepOver' },
  { label: 'Return', step: 'stepReturn' },
  { label: 'Continue', step: 'stepContinue' },
];

export type DebuggerCall = Pick<CallRequest, 'tool' | 'arguments'>;

/** The breakpoint call, or null unless there is a program and a whole line of at least 1. */
export function breakpointCall(program: string, line: string): DebuggerCall | null {
  const name = program.trim();
  if (name === '' || !/^\s*\d+\s*$/.test(line)) return null;
  const number = Number(line);
  if (number < 1) return null;
  return { tool: 'SetBreakpoint', arguments: { kind: 'line', program: name, line: number } };
}

export const LISTEN_CALL: DebuggerCall = { tool: 'DebuggerListen', arguments: { timeout: 60 } };
export const STACK_CALL: DebuggerCall = { tool: 'DebuggerGetStack' };
export const VARIABLES_CALL: DebuggerCall = { tool: 'DebuggerGetVariables', arguments: { variable_ids: ['@ROOT'] } };

export function stepCall(step: DebuggerStep): DebuggerCall {
  return { tool: 'DebuggerStep', arguments: { step_type: step } };
}

export type DebuggerOutcome = { ok: true; content: string } | { ok: false; message: string };

export function debuggerOutcome(answer: CallResponse): DebuggerOutcome {
  const result = answer.result;
  if (answer.ok && result && !result.IsError) return { ok: true, content: result.Content };
  if (answer.error) return { ok: false, message: answer.error };
  if (result?.IsError) return { ok: false, message: result.Content || 'tool error' };
  return { ok: false, message: 'Tool call failed' };
}
