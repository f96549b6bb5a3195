// The one check of pushed data: a value that does not match its kind's schema is not passed on,
// and the console (which the page's console capture keeps) says what was dropped and why.
import * as v from '../core/schema';
import { JSONLimitError, parseBoundedJSON } from '../core/boundedJSON';

/** Pushed JSON data, parsed within the client's limits of depth and string length. */
export type ParsedData = { ok: true; value: unknown } | { ok: false; refused?: string };

/** `refused` says why a text past the limits was not parsed; text that is not JSON has none. */
export function parseEventData(text: string): ParsedData {
  try {
    return { ok: true, value: parseBoundedJSON(text) };
  } catch (err) {
    return err instanceof JSONLimitError ? { ok: false, refused: err.message } : { ok: false };
  }
}

/** The data of a frame, or undefined when it is not JSON or, logged as "<what> dropped (<why>)", past the limits. */
export function parsedOrDropped(text: string, what: string): { value: unknown } | undefined {
  const parsed = parseEventData(text);
  if (parsed.ok) return { value: parsed.value };
  if (parsed.refused !== undefined) console.warn(`${what} dropped (${parsed.refused})`);
  return undefined;
}

/** Where the value first fails and what was expected there; never the value itself. */
export function issueText(issues: readonly v.BaseIssue<unknown>[]): string {
  const issue = issues[0];
  const where = v.getDotPath(issue) ?? 'the data';
  return `${where}: expected ${issue.type === 'custom' ? issue.message : issue.expected}`;
}

export type Checked<S extends v.GenericSchema> = { ok: true; value: v.InferOutput<S> } | { ok: false; why: string };

export function check<S extends v.GenericSchema>(schema: S, data: unknown): Checked<S> {
  const result = v.safeParse(schema, data);
  return result.success ? { ok: true, value: result.output } : { ok: false, why: issueText(result.issues) };
}

/** `data` as its schema reads it, or undefined, logged as "<what> dropped (<why>)". */
export function checkedOrDropped<S extends v.GenericSchema>(
  schema: S,
  data: unknown,
  what: string,
): v.InferOutput<S> | undefined {
  const checked = check(schema, data);
  if (checked.ok) return checked.value;
  console.warn(`${what} dropped (${checked.why})`);
  return undefined;
}
