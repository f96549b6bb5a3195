// The one connect run the progress overlay follows, as a pure state machine.
import type { ConnectProgressEvent } from '../../api';

export const MAX_STEPS = 200;
/** From this long after the start the overlay offers to continue in the background. */
export const BACKGROUND_ESCAPE_MS = 60_000;

export const FIRST_STEP_MESSAGE = "Starting — following the bridge's live narration";

export type ConnectStepStatus = 'start' | 'done' | 'fail' | 'info';

export interface ConnectStep {
  status: ConnectStepStatus;
  message: string;
  detail?: string;
}

export interface ConnectRun {
  runId: string;
  title: string;
  startedAt: number;
  steps: ConnectStep[];
  error: string | null;
  /** Ended in failure: the overlay shows the error and Close. */
  finished: boolean;
  backgrounded: boolean;
}

export interface EndRun {
  /** The caller's run; a different active run is left alone. */
  runId?: string;
  error?: string;
}

export type RunAction =
  | { type: 'begin'; runId: string; title: string; startedAt: number }
  | { type: 'step'; step: ConnectStep; runId?: string }
  | { type: 'end'; end: EndRun }
  | { type: 'background' }
  | { type: 'close' };

function appended(run: ConnectRun, step: ConnectStep): ConnectRun {
  const steps = [...run.steps, step];
  return { ...run, steps: steps.length > MAX_STEPS ? steps.slice(steps.length - MAX_STEPS) : steps };
}

export function runReducer(run: ConnectRun | null, action: RunAction): ConnectRun | null {
  switch (action.type) {
    case 'begin':
      return {
        runId: action.runId,
        title: action.title,
        startedAt: action.startedAt,
        steps: [{ status: 'start', message: FIRST_STEP_MESSAGE }],
        error: null,
        finished: false,
        backgrounded: false,
      };
    case 'step':
      if (!run || run.finished) return run;
      if (action.runId !== undefined && action.runId !== run.runId) return run;
      return appended(run, action.step);
    case 'end':
      if (!run) return run;
      if (action.end.runId !== undefined && action.end.runId !== run.runId) return run;
      return action.end.error ? { ...run, error: action.end.error, finished: true } : null;
    case 'background':
      return run && { ...run, backgrounded: true };
    case 'close':
      return null;
  }
}

/** The step a narrated event adds, with the run it belongs to. */
export function narratedStep(event: ConnectProgressEvent): { runId: string; step: ConnectStep } {
  const step: ConnectStep = { status: event.status, message: event.message };
  if (event.detail) step.detail = event.detail;
  return { runId: event.runId, step };
}

/** A fresh run id: a random UUID where the platform has one. */
export function newConnectRunID(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  let suffix = '';
  for (let i = 0; i < 8; i += 1) suffix += Math.floor(Math.random() * 36).toString(36);
  return `run-${Date.now().toString(36)}-${suffix}`;
}

export const STEP_GLYPH: Readonly<Record<ConnectStepStatus, string>> = { done: '✓', fail: '✕', start: '•', info: '•' };
