// What a tool card shows: its state, its arguments and result as text, the self-heal rows and
// the text that "Copy tool call" copies.
import type { ChatToolInteraction, ToolAttempt } from '../../api';

/** The pseudo-call that records a user turn's attachments; never a card. */
export const ATTACHED_TOOL = 'attached';

export type ToolState = 'running' | 'denied' | 'error' | 'done' | 'idle';

/** Running only while the turn is pending; a stopped or failed turn's unanswered call is idle. */
export function toolState(tool: ChatToolInteraction, turnPending: boolean): ToolState {
  if (turnPending && tool.result === undefined) return 'running';
  if (tool.denied) return 'denied';
  if (tool.isError) return 'error';
  if (tool.result !== undefined) return 'done';
  return 'idle';
}

export const TOOL_STATE_WORD: Readonly<Record<ToolState, string | undefined>> = {
  running: 'running',
  denied: 'denied',
  error: 'error',
  done: 'done',
  idle: undefined,
};

/** The arguments pretty-printed; a call without arguments shows an empty object. */
export function argsText(args: ChatToolInteraction['args']): string {
  return JSON.stringify(args ?? {}, null, 2);
}

export function toolCallCopyText(tool: ChatToolInteraction): string {
  const head = `${tool.toolName}\n--- args ---\n${argsText(tool.args)}`;
  return tool.result === undefined ? head : `${head}\n--- result ---\n${tool.result}`;
}

export type ResultPreview = 'fit-gap' | 'apply' | 'raw';

export function resultPreview(toolName: string): ResultPreview {
  if (toolName === 'FitGapAnalyze') return 'fit-gap';
  if (toolName.startsWith('Apply')) return 'apply';
  return 'raw';
}

function parseJson(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** The parsed result when it holds a report object, else null (the raw text shows). */
export function fitGapPayload(result: string): Record<string, unknown> | null {
  const parsed = parseJson(result);
  return isObject(parsed) && isObject(parsed.report) ? parsed : null;
}

export interface ApplyPayload {
  status: string;
  detail?: string;
  summary?: string;
}

/** The apply outcome when the result names one, else null (the raw text alone shows). */
export function applyPayload(result: string): ApplyPayload | null {
  const parsed = parseJson(result);
  if (!isObject(parsed) || typeof parsed.status !== 'string' || parsed.status === '') return null;
  const payload: ApplyPayload = { status: parsed.status };
  if (typeof parsed.detail === 'string') payload.detail = parsed.detail;
  if (typeof parsed.summary === 'string') payload.summary = parsed.summary;
  return payload;
}

export type AttemptIcon = 'check' | 'error' | 'regenerate';

export interface AttemptRow {
  label: string;
  icon: AttemptIcon;
  /** Preformatted content; absent: none. */
  content?: string;
}

function rewrittenText(rewritten: ToolAttempt['rewritten']): string | undefined {
  if (!rewritten) return undefined;
  const query = rewritten.sql_query;
  return typeof query === 'string' ? query : JSON.stringify(rewritten, null, 2);
}

export function attemptRow(attempt: ToolAttempt): AttemptRow {
  const label = `attempt ${attempt.attempt} · ${attempt.phase.replace(/_/g, ' ')}`;
  switch (attempt.phase) {
    case 'clean_error':
      return { label, icon: 'error', content: attempt.cleanError };
    case 'retried':
      return { label, icon: attempt.ok ? 'check' : 'error', content: attempt.result };
    default:
      return { label, icon: 'regenerate', content: rewrittenText(attempt.rewritten) };
  }
}
