// The PUT /api/chats body: byte for byte what JSON.stringify gives for the tree, assembled from
// parts kept per chat and per workspace by object identity. The tree is changed only by copying
// the objects on a change's path, so an object seen before still has the same text, and a change
// encodes only what it touched; a Blob made of kept Blobs is not encoded again.
import type { ChatTree } from '../types/chat';

const kept = new WeakMap<object, Blob>();

/** Stands for the cut-out list while the rest of an object is encoded. */
const HOLE = '\u0000orvia-parts\u0000';
const HOLE_TEXT = JSON.stringify(HOLE);

type Fields = Record<string, unknown>;

/** An object that JSON.stringify encodes field by field (no toJSON of its own). */
function plainObject(value: unknown): value is Fields {
  return (
    typeof value === 'object' &&
    value !== null &&
    !Array.isArray(value) &&
    typeof (value as { toJSON?: unknown }).toJSON !== 'function'
  );
}

/** A list element's part; an element JSON leaves out of a list is "null" there. */
function elementPart(value: unknown, encode: (value: Fields) => Blob): Blob | string {
  if (plainObject(value)) return encode(value);
  return JSON.stringify(value) ?? 'null';
}

/** `value` encoded with the list under `key` built from `encode`'s parts of its elements. */
function withList(value: Fields, key: string, encode: (value: Fields) => Blob): Blob {
  const list = value[key];
  if (!Array.isArray(list) || typeof (list as { toJSON?: unknown }).toJSON === 'function') {
    return new Blob([JSON.stringify(value)]);
  }
  const text = JSON.stringify({ ...value, [key]: HOLE });
  const at = text.indexOf(HOLE_TEXT);
  // Another field holding the very same text: the cut would be ambiguous.
  if (at < 0 || text.indexOf(HOLE_TEXT, at + 1) >= 0) return new Blob([JSON.stringify(value)]);
  const parts: Array<Blob | string> = [text.slice(0, at), '['];
  list.forEach((element, index) => {
    if (index > 0) parts.push(',');
    parts.push(elementPart(element, encode));
  });
  parts.push(']', text.slice(at + HOLE_TEXT.length));
  return new Blob(parts);
}

function keptPart(value: Fields, make: (value: Fields) => Blob): Blob {
  let part = kept.get(value);
  if (!part) {
    part = make(value);
    kept.set(value, part);
  }
  return part;
}

const chatPart = (chat: Fields) => keptPart(chat, (value) => new Blob([JSON.stringify(value)]));
const workspacePart = (workspace: Fields) => keptPart(workspace, (value) => withList(value, 'chats', chatPart));

/** The tree's JSON text as a Blob, each unchanged chat and workspace taken from before. */
export function chatTreeBody(tree: ChatTree): Blob {
  const value: unknown = tree;
  if (!plainObject(value)) return new Blob([JSON.stringify(value) ?? '']);
  return withList(value, 'workspaces', workspacePart);
}
