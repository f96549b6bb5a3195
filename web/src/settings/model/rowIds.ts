// Ids of rows the settings panels add: a prefix and 8 characters of a random UUID.

function eightRandomChars(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID().slice(0, 8);
  let out = '';
  while (out.length < 8) out += Math.floor(Math.random() * 36).toString(36);
  return out;
}

export type RowPrefix = 'prov-' | 'hdr-' | 'param-' | 'conn-' | 'mdl-';

export function newRowId(prefix: RowPrefix): string {
  return prefix + eightRandomChars();
}
