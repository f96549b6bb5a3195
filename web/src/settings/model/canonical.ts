// A JSON text of a value that ignores key order, so two documents with the same content
// compare equal however their keys were written. Texts are remembered per object, so a
// keystroke re-serialises only the objects the edit replaced.

const memo = new WeakMap<object, string>();

export function canonicalJSON(value: unknown): string {
  if (value === null || typeof value !== 'object') {
    // undefined and functions vanish from JSON objects; in a list JSON writes null.
    return JSON.stringify(value) ?? 'null';
  }
  const known = memo.get(value);
  if (known !== undefined) return known;
  let text: string;
  if (Array.isArray(value)) {
    text = `[${value.map(canonicalJSON).join(',')}]`;
  } else {
    const record = value as Record<string, unknown>;
    const parts: string[] = [];
    for (const key of Object.keys(record).sort()) {
      const field = record[key];
      if (field === undefined || typeof field === 'function') continue;
      parts.push(`${JSON.stringify(key)}:${canonicalJSON(field)}`);
    }
    text = `{${parts.join(',')}}`;
  }
  memo.set(value, text);
  return text;
}

/** Same content, key order aside. */
export function sameContent(a: unknown, b: unknown): boolean {
  return a === b || canonicalJSON(a) === canonicalJSON(b);
}
