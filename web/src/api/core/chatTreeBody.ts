// The PUT /api/chats body: byte for byte what JSON.stringify gives for the tree, assembled from
// parts kept per chat and per workspace by object identity. The tree is changed only by copying
// the objects on a change's path, so an object seen before still has the same text, and a change
// encodes only what it touched: each chat's text is kept, and runs of chats and each workspace as
// Blobs, and a Blob made of kept Blobs is not encoded again.
import type { ChatTree } from '../types/chat';

const keptText = new WeakMap<object, string>();
const keptBlob = new WeakMap<object, Blob>();
/** Runs of this many chats are kept as one Blob: few Blobs (each costs the browser a record), and a change re-encodes only its run. */
export const CHATS_PER_RUN = 64;
const keptRuns = new WeakMap<object, { chats: readonly unknown[]; blob: Blob }>();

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

/** A list element's text; an element JSON leaves out of a list is "null" there. */
function elementText(value: unknown): string {
  if (typeof value === 'object' && value !== null) {
    let text = keptText.get(value);
    if (text === undefined) {
      text = JSON.stringify(value) ?? 'null';
      keptText.set(value, text);
    }
    return text;
  }
  return JSON.stringify(value) ?? 'null';
}

/** The texts of a run of chats as one Blob, kept while the run holds the very same chats. */
function runPart(chats: readonly unknown[]): Blob {
  const head = chats[0];
  const key = typeof head === 'object' && head !== null ? head : undefined;
  const known = key ? keptRuns.get(key) : undefined;
  if (known && known.chats.length === chats.length && known.chats.every((chat, i) => chat === chats[i])) {
    return known.blob;
  }
  const blob = new Blob([chats.map(elementText).join(',')]);
  if (key) keptRuns.set(key, { chats, blob });
  return blob;
}

/** `value` encoded with the list under `key` built from `part`'s Blobs of its elements. */
function withList(value: Fields, key: string, parts: (list: unknown[]) => Array<Blob | string>): Blob {
  const list = value[key];
  if (!Array.isArray(list) || typeof (list as { toJSON?: unknown }).toJSON === 'function') {
    return new Blob([JSON.stringify(value)]);
  }
  const text = JSON.stringify({ ...value, [key]: HOLE });
  const at = text.indexOf(HOLE_TEXT);
  // Another field holding the very same text: the cut would be ambiguous.
  if (at < 0 || text.indexOf(HOLE_TEXT, at + 1) >= 0) return new Blob([JSON.stringify(value)]);
  return new Blob([text.slice(0, at), '[', ...parts(list), ']', text.slice(at + HOLE_TEXT.length)]);
}

function chatParts(chats: unknown[]): Array<Blob | string> {
  const parts: Array<Blob | string> = [];
  for (let at = 0; at < chats.length; at += CHATS_PER_RUN) {
    if (at > 0) parts.push(',');
    parts.push(runPart(chats.slice(at, at + CHATS_PER_RUN)));
  }
  return parts;
}

function workspacePart(workspace: unknown): Blob | string {
  if (!plainObject(workspace)) return JSON.stringify(workspace) ?? 'null';
  let part = keptBlob.get(workspace);
  if (!part) {
    part = withList(workspace, 'chats', chatParts);
    keptBlob.set(workspace, part);
  }
  return part;
}

const workspaceParts = (workspaces: unknown[]): Array<Blob | string> =>
  workspaces.flatMap((workspace, index) => (index > 0 ? [',', workspacePart(workspace)] : [workspacePart(workspace)]));

/**
 * Steps that each encode one chat, then each run of a workspace's chats and last the workspace,
 * so that a body can be made a little at a time; a part kept from before costs its step nothing.
 */
export function chatTreeBodySteps(tree: ChatTree): Array<() => void> {
  const steps: Array<() => void> = [];
  const workspaces: unknown[] = Array.isArray(tree.workspaces) ? tree.workspaces : [];
  for (const workspace of workspaces) {
    if (!plainObject(workspace) || !Array.isArray(workspace.chats)) continue;
    const chats: unknown[] = workspace.chats;
    for (const chat of chats) steps.push(() => elementText(chat));
    for (let at = 0; at < chats.length; at += CHATS_PER_RUN)
      steps.push(() => runPart(chats.slice(at, at + CHATS_PER_RUN)));
    steps.push(() => workspacePart(workspace));
  }
  return steps;
}

/** The longest a task of `chatTreeBodyInSlices` runs before it lets the page go on. */
export const BODY_SLICE_MS = 4;

/**
 * The body of `chatTreeBody`, its parts made in tasks of a few milliseconds each, so a write with
 * a long history never holds the page for long; at once when they all fit in the first task.
 * Nothing is made before a write asks for it.
 */
export function chatTreeBodyInSlices(tree: ChatTree, signal?: AbortSignal): Blob | Promise<Blob> {
  const steps = chatTreeBodySteps(tree);
  let next = 0;
  const slice = () => {
    const sliceStart = performance.now();
    // At least one step a slice, however slow the clock says it went.
    while (next < steps.length) {
      steps[next++]();
      if (performance.now() - sliceStart >= BODY_SLICE_MS) break;
    }
  };
  slice();
  if (next === steps.length) return chatTreeBody(tree);
  return (async () => {
    while (next < steps.length) {
      await new Promise((resolve) => setTimeout(resolve, 0));
      signal?.throwIfAborted();
      slice();
    }
    return chatTreeBody(tree);
  })();
}

/** The tree's JSON text as a Blob, each unchanged chat and workspace taken from before. */
export function chatTreeBody(tree: ChatTree): Blob {
  const value: unknown = tree;
  if (!plainObject(value)) return new Blob([JSON.stringify(value) ?? '']);
  return withList(value, 'workspaces', workspaceParts);
}
