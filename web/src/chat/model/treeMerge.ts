// Two pages on one engine: the tree this page holds and the one the engine holds now, merged
// against the copy this page last knew the engine to hold, chat by chat.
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
 * deleted on one side and changed on the other is kept changed. `mine` tells whether the result
 * holds anything of the page's that the engine's copy lacks. `skip` names a field merged apart.
 */
function mergeRecord<T extends object>(
  base: T | undefined,
  mine: T | undefined,
  theirs: T | undefined,
  skip?: string,
): { value: T | undefined; mine: boolean } {
  if (mine === base) return { value: theirs, mine: false };
  if (base === undefined) return mine === undefined ? { value: theirs, mine: false } : { value: mine, mine: true };
  if (mine === undefined)
    return sameJson(theirs, base) ? { value: undefined, mine: true } : { value: theirs, mine: false };
  if (theirs === undefined)
    return sameJson(mine, base) ? { value: undefined, mine: false } : { value: mine, mine: true };
  const [b, m, t] = [base as Fields, mine as Fields, theirs as Fields];
  const out: Fields = { ...m };
  let fromTheirs = false;
  let fromMine = false;
  for (const key of new Set([...Object.keys(m), ...Object.keys(t), ...Object.keys(b)])) {
    if (key === skip) continue;
    if (sameJson(m[key], b[key])) {
      if (!sameJson(t[key], m[key])) {
        out[key] = t[key];
        fromTheirs = true;
      }
    } else if (!sameJson(m[key], t[key])) fromMine = true;
  }
  if (!fromMine) return { value: theirs, mine: false };
  return { value: fromTheirs ? (out as T) : mine, mine: true };
}

export interface MergedTree {
  tree: ChatTree;
  /** The page's side held a change the engine's copy lacks: the result is to be written. */
  hasMine: boolean;
}

/**
 * `mine` with every chat and workspace that only the engine's side changed since `base` taken
 * from `theirs`; chats in `keep` (replies still streaming here) stay as they are in `mine`. The
 * page keeps its own position and order; what only the engine's side added comes after.
 */
export function mergeChatTrees(
  base: ChatTree,
  mine: ChatTree,
  theirs: ChatTree,
  keep: ReadonlySet<string> = new Set(),
): MergedTree {
  const chatsOf = (tree: ChatTree) => {
    const found = new Map<string, { chat: Chat; workspaceId: string }>();
    for (const ws of tree.workspaces ?? [])
      for (const chat of ws.chats ?? []) found.set(chat.id, { chat, workspaceId: ws.id });
    return found;
  };
  const workspacesOf = (tree: ChatTree) => new Map((tree.workspaces ?? []).map((ws) => [ws.id, ws]));
  const [baseChats, mineChats, theirChats] = [chatsOf(base), chatsOf(mine), chatsOf(theirs)];
  const [baseWs, mineWs, theirWs] = [workspacesOf(base), workspacesOf(mine), workspacesOf(theirs)];
  let hasMine = false;

  const chatFor = (id: string): Chat | undefined => {
    if (keep.has(id) && mineChats.has(id)) {
      hasMine ||= !sameJson(mineChats.get(id)?.chat, theirChats.get(id)?.chat);
      return mineChats.get(id)?.chat;
    }
    const chosen = mergeRecord(baseChats.get(id)?.chat, mineChats.get(id)?.chat, theirChats.get(id)?.chat);
    hasMine ||= chosen.mine;
    return chosen.value;
  };

  const order: string[] = [...mineWs.keys()];
  for (const id of theirWs.keys()) if (!mineWs.has(id)) order.push(id);
  const workspaces: ChatWorkspace[] = [];
  for (const wsId of order) {
    const chosen = mergeRecord(baseWs.get(wsId), mineWs.get(wsId), theirWs.get(wsId), 'chats');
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
