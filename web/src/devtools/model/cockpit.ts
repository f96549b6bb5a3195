// The developer cockpit's rules: which engine states take a call, how the argument text is read,
// and how long the activity list grows.
import type { EngineState, ToolEvent } from '../../api';

export const ACTIVITY_LIMIT = 200;
export const ARGUMENTS_ERROR = 'arguments must be valid JSON';

/** A cold engine starts its tool server on the first call, so it takes calls too. */
export function submitGate(state: EngineState): { enabled: boolean; label: string } {
  const enabled = state === 'ready' || state === 'cold';
  return { enabled, label: enabled ? 'submit' : `engine ${state}` };
}

export type ParsedArguments = { ok: true; value: Record<string, unknown> } | { ok: false; error: string };

/** Blank means no arguments; anything but a JSON object is refused, since a tool takes named arguments. */
export function parseCallArguments(text: string): ParsedArguments {
  if (text.trim() === '') return { ok: true, value: {} };
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return { ok: false, error: ARGUMENTS_ERROR };
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return { ok: false, error: ARGUMENTS_ERROR };
  return { ok: true, value: value as Record<string, unknown> };
}

export function appendActivity(list: readonly ToolEvent[], events: readonly ToolEvent[]): ToolEvent[] {
  const joined = [...list, ...events];
  return joined.length > ACTIVITY_LIMIT ? joined.slice(joined.length - ACTIVITY_LIMIT) : joined;
}

/** Compact JSON of an event's data; a value JSON cannot hold shows as plain text. */
export function compactJSON(value: unknown): string {
  try {
    return JSON.stringify(value) ?? String(value);
  } catch {
    return String(value);
  }
}
