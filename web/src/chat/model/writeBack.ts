// The write-back of the chat tree: one whole-tree save after 400 ms of quiet, and only one at a
// time: a change made while a save is on its way is sent once that save settled, as the tree is
// by then. A save that fails is tried again, 1 s later and then twice as long each time up to
// 30 s, until one succeeds; one that hangs counts as unsaved after 10 s and is ended after 30 s,
// then tried again. Before each save the engine's copy is read: when another page changed it
// since this page last knew it, the two are merged chat by chat first. A save given up may still
// be applied by the engine later, after newer ones: an engine copy holding the bytes of such a
// save is this page's own older tree, not another page's change, so the newest tree is written
// over it. After every save, confirmed or given up, the engine's copy is read again a few times:
// a late landing of this page's own save is repaired even when nothing changes any more, and one
// of another page's, begun before this page's confirmed save, that took this page's changes away
// gets them merged back. Nothing is written before the
// engine's tree was loaded, nor when the tree is what the engine holds. A page that goes away
// sends an unsaved tree at once.
import {
  chatTreeBody,
  chatTreeBodyInSlices,
  KEEPALIVE_BODY_LIMIT,
  sameBytes,
  type ChatTree,
  type ChatTreeAnswer,
  type SaveChatsOptions,
} from '../../api';
import { mergeChatTrees, revertedBase } from './treeMerge';

export const WRITE_BACK_DELAY_MS = 400;
export const FIRST_RETRY_MS = 1000;
export const LONGEST_RETRY_MS = 30_000;
/** A save not settled by then shows the unsaved sign. */
export const SLOW_SAVE_MS = 10_000;
/** A save not settled by then is ended and tried again. */
export const SAVE_TIME_LIMIT_MS = 30_000;
/** How many saves the engine did not confirm are kept, to be told apart from another page's write. */
const UNCONFIRMED_KEPT = 4;
/** After a save, the engine's copy is read again this many times, on the retry waits. */
export const LATE_CHECKS = 8;

/** The wait before the next try after `failures` failed saves in a row (at least one). */
export function retryDelay(failures: number): number {
  return Math.min(FIRST_RETRY_MS * 2 ** (failures - 1), LONGEST_RETRY_MS);
}

export type SaveChats = (tree: ChatTree, options?: SaveChatsOptions) => Promise<unknown>;

/** What the write-back needs to build on the engine's copy. */
export interface EngineCopy {
  /**
   * The engine's tree as it came with the tree it holds, checked; undefined when it holds the
   * bytes of `known` (a reader that does not compare answers the body, which is then compared
   * here). `signal` ends it.
   */
  read(known?: Blob, signal?: AbortSignal): Promise<ChatTreeAnswer | undefined>;
  /** Applies a merge with another page's change to the page's newest tree. */
  adopt(update: (tree: ChatTree) => ChatTree): void;
  /** The chats whose reply streams in this page: they stay as this page has them. */
  running(): ReadonlySet<string>;
  /** Called after each save the engine confirmed (other pages of this browser are told). */
  saved(): void;
}

/** The engine's tree as this page last knew it, with its body when known. */
interface Known {
  tree: ChatTree;
  body?: Blob;
}

/** A save: the tree handed in, replaced by the one sent once it is on the wire. */
interface Sending {
  tree: ChatTree;
  keepalive: boolean;
  serial: number;
  settled: Promise<void>;
  end: () => void;
  /** The tree and body put on the wire, once they were. */
  sent?: Required<Known>;
  /** The engine's tree as the page knew it when the save went out. */
  over?: ChatTree;
}

// The comparison lives beside the client's read, which may do it off the page.
export { sameBytes };

export class ChatTreeWriteBack {
  private timer: ReturnType<typeof setTimeout> | undefined;
  /** The newest tree handed in. */
  private latest: ChatTree | undefined;
  private known: Known | undefined;
  /** The save on its way. */
  private sending: Sending | undefined;
  /** Saves sent that the engine did not confirm (or confirmed after a newer one), oldest first. */
  private unconfirmed: Required<Known>[] = [];
  /** Reads of the engine's copy still to come after such a save, and the timer of the next. */
  private lateChecks = 0;
  private checkTimer: ReturnType<typeof setTimeout> | undefined;
  /** While checks are left after confirmed saves: the engine's tree before the first of them. */
  private confirmedOver: ChatTree | undefined;
  private started = 0;
  private settled = 0;
  private failures = 0;
  private slow = false;
  /** The save on its way or failing writes back changes of this page another page's late write took away. */
  private repairing = false;
  /** A save or a read of the engine's copy was asked for while one was on its way. */
  private again = false;
  private stopped = false;
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly save: SaveChats,
    private readonly engine?: EngineCopy,
  ) {}

  /** True from a failed save until a later one succeeds. */
  get failing(): boolean {
    return this.failures > 0;
  }

  /** The sign "Chats not saved yet — retrying": a save failed, or one has been on its way too long. */
  get retrying(): boolean {
    return this.failing || this.slow;
  }

  /** The sign that a change another page's late write took away is not written back yet (failing or hung). */
  get retryingRepair(): boolean {
    return this.repairing && this.retrying;
  }

  /** True while the newest tree is not known to be the engine's (waiting, on its way or failing). */
  get unsaved(): boolean {
    return this.latest !== undefined && this.known !== undefined && this.latest !== this.known.tree;
  }

  /**
   * True while leaving now would lose a change: a save failing or hung, or an unsaved tree whose
   * body is too large for a request that outlives the page.
   */
  get lostOnLeave(): boolean {
    if (this.retrying) return true;
    return this.unsaved && this.latest !== undefined && chatTreeBody(this.latest).size > KEEPALIVE_BODY_LIMIT;
  }

  /** The engine's tree as this page last knew it; absent until one was loaded. */
  get engineTree(): ChatTree | undefined {
    return this.known?.tree;
  }

  /** Calls `listener` whenever `failing`, `retrying` or `unsaved` may have changed; returns the unsubscribe. */
  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /**
   * The engine's tree just loaded (with its body as it came, when at hand). Nothing of a write
   * body is made until a write needs it: a start with nothing to write encodes nothing.
   */
  loaded(tree: ChatTree, body?: Blob): void {
    this.known = { tree, body };
    this.notify();
  }

  /** Every change restarts the one quiet timer, a waiting retry included. */
  schedule(tree: ChatTree): void {
    this.stopped = false;
    this.latest = tree;
    if (this.known && tree !== this.known.tree) this.wait(WRITE_BACK_DELAY_MS);
    this.notify();
  }

  /**
   * Sends the latest tree unless the engine holds it or its save is already on its way; a plain
   * save waits for the one on its way. A `keepalive` save outlives the page, so it goes at once.
   * Resolves once the save of the latest tree has ended, whatever its outcome.
   */
  flush(options: SaveChatsOptions = {}): Promise<void> {
    const tree = this.latest;
    if (!tree || !this.known || tree === this.known.tree) return Promise.resolve();
    const keepalive = options.keepalive === true;
    const sending = this.sending;
    if (sending?.tree === tree && (sending.keepalive || !keepalive)) return sending.settled;
    if (sending && !keepalive) {
      this.again = true;
      return sending.settled.then(() => this.sending?.settled);
    }
    return this.write(tree, keepalive);
  }

  /** Another page wrote: reads the engine's copy and takes its changes in, now or after the save on its way. */
  sync(): void {
    if (!this.engine || !this.known || !this.latest || this.stopped) return;
    if (this.sending) this.again = true;
    else void this.write(this.latest, false);
  }

  /** Drops the waiting timers; a save still on its way no longer schedules a retry. */
  stop(): void {
    this.stopped = true;
    this.clearTimer();
    if (this.checkTimer !== undefined) clearTimeout(this.checkTimer);
    this.checkTimer = undefined;
  }

  /**
   * Whether `body`, read from the engine, is a save of this page the engine did not confirm and
   * applied late. Then the engine holds an older tree of this page's own: it counts as the
   * engine's copy, and the newest tree is written over it.
   */
  async ownLateSave(body: Blob): Promise<boolean> {
    const candidates = this.unconfirmed.filter((save) => save.body.size === body.size);
    for (const save of candidates) {
      if (!(await sameBytes(save.body, body))) continue;
      this.unconfirmed = this.unconfirmed.filter((kept) => kept !== save);
      this.known = save;
      if (!this.stopped && !this.sending && this.latest && this.latest !== save.tree) this.wait(WRITE_BACK_DELAY_MS);
      this.notify();
      return true;
    }
    return false;
  }

  private notify(): void {
    for (const listener of this.listeners) listener();
  }

  private wait(ms: number): void {
    this.clearTimer();
    this.timer = setTimeout(() => {
      this.timer = undefined;
      void this.flush();
    }, ms);
  }

  private clearTimer(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
  }

  private write(tree: ChatTree, keepalive: boolean): Promise<void> {
    this.clearTimer();
    this.again = false;
    const serial = ++this.started;
    const controller = new AbortController();
    const slowTimer = setTimeout(() => {
      this.slow = true;
      this.notify();
    }, SLOW_SAVE_MS);
    const limitTimer = setTimeout(() => controller.abort(), SAVE_TIME_LIMIT_MS);
    const end = () => {
      clearTimeout(slowTimer);
      clearTimeout(limitTimer);
    };
    const record: Sending = { tree, keepalive, serial, end, settled: Promise.resolve() };
    record.settled = this.attempt(record, controller.signal)
      .then((written) => this.settle(record, written, true))
      .catch(() => this.settle(record, undefined, false));
    this.sending = record;
    return record.settled;
  }

  /** Reads and merges the engine's copy (not when the page goes away), then saves; the tree written, if any. */
  private async attempt(record: Sending, signal: AbortSignal): Promise<Known | undefined> {
    let tree: ChatTree | undefined = record.tree;
    // The time limit ends the read too: a read that hangs would hold every later save.
    if (this.engine && !record.keepalive) tree = await this.merged(tree, this.engine, signal);
    if (!tree) return undefined;
    record.tree = tree;
    record.over = this.known?.tree;
    // A page going away has no time to spare; otherwise the body is made a few milliseconds a task.
    const made = record.keepalive ? chatTreeBody(tree) : chatTreeBodyInSlices(tree, signal);
    const body = made instanceof Blob ? made : await made;
    record.sent = { tree, body };
    await (record.keepalive ? this.save(tree, { keepalive: true, signal }) : this.save(tree, { signal }));
    return record.sent;
  }

  /** `tree` with what another page changed since the page last knew the engine's copy; absent when there is nothing to write. */
  private async merged(tree: ChatTree, engine: EngineCopy, signal: AbortSignal): Promise<ChatTree | undefined> {
    const known = this.known;
    if (!known) return tree;
    const answer = await engine.read(known.body, signal);
    // This page's own older save: the tree is written over it as it is.
    if (answer && (await this.ownLateSave(answer.body))) return tree === this.known?.tree ? undefined : tree;
    if (answer && !(known.body !== undefined && (await sameBytes(answer.body, known.body)))) {
      const { body, tree: theirs } = answer;
      const running = engine.running();
      // What this page's confirmed saves changed and the engine's copy holds as before again was taken away by a late write.
      const base = this.confirmedOver ? revertedBase(this.confirmedOver, known.tree, theirs) : known.tree;
      if (base !== known.tree) this.repairing = true;
      const result = mergeChatTrees(base, tree, theirs, running);
      this.known = { tree: result.hasMine ? theirs : result.tree, body };
      if (result.tree !== tree) {
        this.latest = result.tree;
        engine.adopt((current) =>
          current === tree ? result.tree : mergeChatTrees(base, current, theirs, running).tree,
        );
      }
      if (!result.hasMine) return undefined;
      return result.tree;
    }
    return tree === known.tree ? undefined : tree;
  }

  private settle(record: Sending, written: Known | undefined, ok: boolean): void {
    record.end();
    if (this.sending?.serial === record.serial) this.sending = undefined;
    // A save sent that was not confirmed, or that ends after a newer one, may be applied after it.
    const overtaken = record.serial < this.settled;
    if (record.sent && (!ok || overtaken)) this.keepUnconfirmed(record.sent);
    // An older save that ends after a newer one tells nothing new.
    if (overtaken) {
      this.checkLater();
      return;
    }
    this.settled = record.serial;
    this.slow = false;
    if (ok) {
      if (written) {
        if (this.lateChecks === 0 || this.confirmedOver === undefined) this.confirmedOver = record.over;
        this.lateChecks = LATE_CHECKS;
        this.known = written;
        this.engine?.saved();
      }
      this.failures = 0;
      this.repairing = false;
    } else {
      this.failures += 1;
    }
    if (!this.stopped && this.sending === undefined) {
      // A change waiting for its quiet timer writes then anyway.
      if (!ok && this.timer === undefined) this.wait(retryDelay(this.failures));
      else if (ok && this.again && this.latest) void this.write(this.latest, false);
    }
    if (ok) this.checkLater();
    this.notify();
  }

  private keepUnconfirmed(sent: Required<Known>): void {
    this.unconfirmed = [...this.unconfirmed.filter((kept) => kept.body !== sent.body), sent].slice(-UNCONFIRMED_KEPT);
    this.lateChecks = LATE_CHECKS;
  }

  /** Reads the engine's copy again later while checks are left and no save is failing or on its way. */
  private checkLater(): void {
    if (this.stopped || this.lateChecks === 0 || this.checkTimer !== undefined || this.failing || this.sending) return;
    this.checkTimer = setTimeout(
      () => {
        this.checkTimer = undefined;
        this.lateChecks -= 1;
        if (this.lateChecks === 0) this.confirmedOver = undefined;
        // A save on its way or waiting reads the copy first anyway; it schedules the next check.
        if (!this.sending && this.timer === undefined) this.sync();
      },
      retryDelay(LATE_CHECKS - this.lateChecks + 1),
    );
  }
}
