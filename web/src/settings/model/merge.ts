// What the working copy becomes when a save answers. Edits only ever replace objects (never
// change them in place), so every part still identical to what was sent is unedited and takes
// the engine's answer, while a part replaced meanwhile keeps the newer edit.
import type { FileSettings } from '../../api';

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function merge(sent: unknown, current: unknown, answer: unknown): unknown {
  if (current === sent) return answer;
  if (!isRecord(sent) || !isRecord(current) || !isRecord(answer)) return current;
  const out: Record<string, unknown> = {};
  for (const key of new Set([...Object.keys(current), ...Object.keys(answer)])) {
    const value =
      key in current ? merge(sent[key], current[key], answer[key]) : sent[key] === undefined ? answer[key] : undefined;
    if (value !== undefined) out[key] = value;
  }
  return out;
}

export function workingCopyAfterSave(sent: FileSettings, current: FileSettings, answer: FileSettings): FileSettings {
  return merge(sent, current, answer) as FileSettings;
}
