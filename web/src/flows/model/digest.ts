// A fingerprint of what a definition means. The engine computes the same text and hash, so the
// encoding below is exact to the code unit: sorting never uses the locale, and the JSON escapes
// only what must be escaped (JSON.stringify would also rewrite lone surrogates).
import type { Definition } from './flow';

const RS = '\u001e';
const US = '\u001f';

function byCodeUnit(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

const SHORT_ESCAPES: Readonly<Record<string, string>> = {
  '"': '\\"',
  '\\': '\\\\',
  '\b': '\\b',
  '\f': '\\f',
  '\n': '\\n',
  '\r': '\\r',
  '\t': '\\t',
};

function jsonString(text: string): string {
  let out = '"';
  for (const unit of text.split('')) {
    const code = unit.charCodeAt(0);
    if (Object.hasOwn(SHORT_ESCAPES, unit)) out += SHORT_ESCAPES[unit];
    else if (code < 0x20) out += `\\u${code.toString(16).padStart(4, '0')}`;
    else out += unit;
  }
  return `${out}"`;
}

function hasValue(value: unknown): boolean {
  return value !== undefined && value !== null;
}

function compactJSON(value: unknown): string {
  if (typeof value === 'string') return jsonString(value);
  if (typeof value === 'number') return Number.isFinite(value) ? String(value) : 'null';
  if (typeof value === 'boolean') return String(value);
  if (Array.isArray(value)) return `[${value.map((item) => (hasValue(item) ? compactJSON(item) : 'null')).join(',')}]`;
  if (value !== null && typeof value === 'object') {
    const record = value as Record<string, unknown>;
    const fields = Object.keys(record)
      .filter((key) => hasValue(record[key]))
      .sort(byCodeUnit)
      .map((key) => `${jsonString(key)}:${compactJSON(record[key])}`);
    return `{${fields.join(',')}}`;
  }
  return 'null';
}

/** The exact text that is hashed. */
export function digestInput(def: Definition): string {
  const nodeText = def.nodes
    .map((node) => ({ id: node.id, line: `${node.id}|${node.kind}|${compactJSON(node.config ?? {})}` }))
    .sort((a, b) => byCodeUnit(a.id, b.id))
    .map((entry) => entry.line)
    .join('\n');
  const edgeText = def.edges
    .map((edge) => `${edge.source}${US}${edge.target}`)
    .sort(byCodeUnit)
    .join('\n');
  return ['v' + String(def.version), def.id, def.name, nodeText, edgeText].join(RS);
}

/** Two 32-bit lanes over UTF-16 code units: the low lane is FNV-1a, the high one follows its top byte. */
export function hashText(text: string): string {
  let lo = 0x811c9dc5;
  let hi = 0x01000193;
  for (let i = 0; i < text.length; i++) {
    lo = Math.imul(lo ^ text.charCodeAt(i), 0x01000193) >>> 0;
    hi = Math.imul(hi ^ (lo >>> 24), 0x01000193) >>> 0;
  }
  return hi.toString(16).padStart(8, '0') + lo.toString(16).padStart(8, '0');
}

/** 16 lowercase hex digits; positions and the order of nodes, edges and keys do not count. */
export function digest(def: Definition): string {
  return hashText(digestInput(def));
}
