// Two pages on one engine: the tree this page holds and the one the engine holds now, merged
// against the copy this page last knew the engine to hold, field by field within each chat.
import type { Chat, ChatTree, ChatWorkspace } from '../../api';
import { repairChatTree } from './chatTree';

/** Equal as JSON texts would be: fields holding undefined count as absent. */
export function sameJson(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a)) {
    const other = b as unknown[];
    return a.length === other.length && a.every((value, index) => sameJson(value ?? null, other[index] ?? null));
  }
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  const keys = (value: Record<string, unknown>) => Object.keys(value).filter((key) => value[key] !== undefined);
  const leftKeys = keys(left);
  if (leftKeys.length !== keys(right).length) return false;
  return leftKeys.every((key) => key in right && sameJson(left[key], right[key]));
}

type Fields = Record<string, unknown>;

/**
 * One record three ways, field by field: a field the page left as it was in `base` takes the
 * engine's value, any other keeps the page's. Absent means deleted (or never there); a record
 * deleted on either side stays deleted, whatever the other side changed in it. `mine` tells
 * whether the result holds anything of the page's that the engine's copy lacks. `skip` names a
 * field merged apart; `own` one the page's side always holds (a reply streaming here).
 */
function mergeRecord<T extends object>(
  base: T | undefined,
  mine: T | undefined,
  theirs: T | undefined,
  fields: { skip?: string; own?: string } = {},
): { value: T | undefined; mine: boolean } {
  if (mine === base && fields.own === undefined) return { value: theirs, mine: false };
  if (base === undefined) return mine === undefined ? { value: theirs, mine: false } : { value: mine, mine: true };
  if (mine === undefined) return { value: undefined, mine: theirs !== undefined };
  if (theirs === undefined) return { value: undefined, mine: false };
  const [b, m, t] = [base as Fields, mine as Fields, theirs as Fields];
  const out: Fields = { ...m };
  let fromTheirs = false;
  let fromMine = false;
  for (const key of new Set([...Object.keys(m), ...Object.keys(t), ...Object.keys(b)])) {
    if (key === fields.skip) continue;
    if (key !== fields.own && sameJson(m[key], b[key])) {
      if (!sameJson(t[key], m[key])) {
        out[key] = t[key];
        fromTheirs = true;
      }
    } else if (!sameJson(m[key], t[key])) fromMine = true;
  }
  if (!fromMine) return { value: theirs, mine: false };
  return { value: fromTheirs ? (out as T) : mine, mine: true };
}

function chatsOf(tree: ChatTree): Map<string, Chat> {
  const found = new Map<string, Chat>();
  for (const ws of tree.workspaces ?? []) for (const chat of ws.chats ?? []) found.set(chat.id, chat);
  return found;
}

function workspacesOf(tree: ChatTree): Map<string, ChatWorkspace> {
  return new Map((tree.workspaces ?? []).map((ws) => [ws.id, ws]));
}

/** `saved`, except that each field (and record) the engine's copy holds as in `before` again, where `saved` changed it, is as in `before`. */
function revertedRecord<T extends object>(
  before: T | undefined,
  saved: T | undefined,
  engine: T | undefined,
  skip?: string,
): T | undefined {
  if (saved === undefined) return before !== undefined ? engine : undefined;
  if (before === undefined) return engine === undefined ? undefined : saved;
  if (engine === undefined) return saved;
  const [b, s, e] = [before as Fields, saved as Fields, engine as Fields];
  let out: Fields | undefined;
  for (const key of new Set([...Object.keys(s), ...Object.keys(b)])) {
    if (key !== skip && !sameJson(s[key], b[key]) && sameJson(e[key], b[key])) (out ??= { ...s })[key] = b[key];
  }
  return (out as T | undefined) ?? saved;
}

/**
 * The copy to merge the engine's tree against after this page's confirmed save of `saved`, made
 * over the engine's `before`: `saved`, except where the engine holds what `before` held again in
 * place of what the save changed (a write of another page, begun before the save, that the engine
 * applied after it). There the merge sees the page's change as not on the engine, and writes it
 * again: a chat renamed is renamed again, one deleted is deleted again, one added comes back.
 */
export function revertedBase(before: ChatTree, saved: ChatTree, engine: ChatTree): ChatTree {
  const [beforeChats, savedChats, engineChats] = [chatsOf(before), chatsOf(saved), chatsOf(engine)];
  const [beforeWs, savedWs, engineWs] = [workspacesOf(before), workspacesOf(saved), workspacesOf(engine)];
  const workspaces: ChatWorkspace[] = [];
  let reverted = false;
  for (const id of new Set([...savedWs.keys(), ...beforeWs.keys()])) {
    const ws = revertedRecord(beforeWs.get(id), savedWs.get(id), engineWs.get(id), 'chats');
    if (ws !== savedWs.get(id)) reverted = true;
    if (!ws) continue;
    const ids = new Set([...(savedWs.get(id)?.chats ?? []), ...(beforeWs.get(id)?.chats ?? [])].map((c) => c.id));
    const chats = [...ids]
      .map((chatId) => {
        const chat = revertedRecord(beforeChats.get(chatId), savedChats.get(chatId), engineChats.get(chatId));
        if (chat !== savedChats.get(chatId)) reverted = true;
        return chat;
      })
      .filter((chat): chat is Chat => chat !== undefined);
    workspaces.push({ ...ws, chats });
  }
  // Nothing taken away: the very tree saved, so the caller can tell.
  return reverted ? { ...saved, workspaces } : saved;
}

export interface MergedTree {
  tree: ChatTree;
  /** The page's side held a change the engine's copy lacks: the result is to be written. */
  hasMine: boolean;
}

/**
 * `mine` with every field of a chat or workspace that only the engine's side changed since `base`
 * taken from `theirs`; chats in `keep` (replies still streaming here) keep their turns as they are
 * in `mine`, their other fields merge like any chat's. The page keeps its own position and order;
 * what only the engine's side added comes after.
 */
export function mergeChatTrees(
  base: ChatTree,
  mine: ChatTree,
  theirs: ChatTree,
  keep: ReadonlySet<string> = new Set(),
): MergedTree {
  const [baseChats, mineChats, theirChats] = [chatsOf(base), chatsOf(mine), chatsOf(theirs)];
  const [baseWs, mineWs, theirWs] = [workspacesOf(base), workspacesOf(mine), workspacesOf(theirs)];
  let hasMine = false;

  const chatFor = (id: string): Chat | undefined => {
    const chosen = mergeRecord(
      baseChats.get(id),
      mineChats.get(id),
      theirChats.get(id),
      keep.has(id) ? { own: 'turns' } : {},
    );
    hasMine ||= chosen.mine;
    return chosen.value;
  };

  const order: string[] = [...mineWs.keys()];
  for (const id of theirWs.keys()) if (!mineWs.has(id)) order.push(id);
  const workspaces: ChatWorkspace[] = [];
  for (const wsId of order) {
    const chosen = mergeRecord(baseWs.get(wsId), mineWs.get(wsId), theirWs.get(wsId), { skip: 'chats' });
    hasMine ||= chosen.mine;
    if (chosen.value === undefined) continue;
    const ids = new Set([...(mineWs.get(wsId)?.chats ?? []), ...(theirWs.get(wsId)?.chats ?? [])].map((c) => c.id));
    const chats = [...ids].map(chatFor).filter((chat): chat is Chat => chat !== undefined);
    const source = chosen.value;
    const sameChats = source.chats.length === chats.length && source.chats.every((chat, i) => chat === chats[i]);
    workspaces.push(sameChats ? source : { ...source, chats });
  }

  const tree = repairChatTree({ ...mine, workspaces });
  if (!hasMine) {
    // Nothing of this page's own beyond its position: the engine's copy as it is, seen from here.
    const position = { activeWorkspaceId: tree.activeWorkspaceId, activeChatId: tree.activeChatId };
    const same =
      tree.workspaces.length === theirs.workspaces.length &&
      tree.workspaces.every((ws, i) => ws === theirs.workspaces[i]);
    if (same) return { tree: { ...theirs, ...position }, hasMine };
  }
  return { tree, hasMine };
}
