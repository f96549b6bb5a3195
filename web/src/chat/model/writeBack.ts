// The write-back of the chat tree: one whole-tree save after 400 ms of quiet. A save that fails is
// tried again, 1 s later and then twice as long each time up to 30 s, with the tree as it is
// then, until one succeeds; a page that goes away sends an unsaved tree at once.
import type { ChatTree, SaveChatsOptions } from '../../api';

export const WRITE_BACK_DELAY_MS = 400;
export const FIRST_RETRY_MS = 1000;
export const LONGEST_RETRY_MS = 30_000;

/** The wait before the next try after `failures` failed saves in a row (at least one). */
export function retryDelay(failures: number): number {
  return Math.min(FIRST_RETRY_MS * 2 ** (failures - 1), LONGEST_RETRY_MS);
}

export type SaveChats = (tree: ChatTree, options?: SaveChatsOptions) => Promise<unknown>;

export class ChatTreeWriteBack {
  private timer: ReturnType<typeof setTimeout> | undefined;
  /** The newest tree handed in, and the newest one a save confirmed. */
  private latest: ChatTree | undefined;
  private saved: ChatTree | undefined;
  /** The newest save started and not yet settled. */
  private sending: { tree: ChatTree; keepalive: boolean; serial: number; settled: Promise<void> } | undefined;
  private started = 0;
  private settled = 0;
  private failures = 0;
  private stopped = false;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly save: SaveChats) {}

  /** True from a failed save until a later one succeeds. */
  get failing(): boolean {
    return this.failures > 0;
  }

  /** Calls `listener` whenever `failing` changes; returns the unsubscribe. */
  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Every change restarts the one quiet timer, a waiting retry included. */
  schedule(tree: ChatTree): void {
    this.stopped = false;
    this.latest = tree;
    this.wait(WRITE_BACK_DELAY_MS);
  }

  /**
   * Sends the latest tree now unless a save confirmed it or it is already on its way; a
   * `keepalive` save outlives the page, so a plain one on its way is sent again as such.
   * Resolves once the save of the latest tree has ended, whatever its outcome.
   */
  flush(options: SaveChatsOptions = {}): Promise<void> {
    const tree = this.latest;
    if (!tree || tree === this.saved) return Promise.resolve();
    const keepalive = options.keepalive === true;
    if (this.sending?.tree === tree && (this.sending.keepalive || !keepalive)) {
      return this.sending.settled;
    }
    return this.write(tree, keepalive);
  }

  /** Drops the waiting timer; a save still on its way no longer schedules a retry. */
  stop(): void {
    this.stopped = true;
    this.clearTimer();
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
    const serial = ++this.started;
    const settled = (keepalive ? this.save(tree, { keepalive }) : this.save(tree)).then(
      () => this.settle(serial, tree, true),
      () => this.settle(serial, tree, false),
    );
    this.sending = { tree, keepalive, serial, settled };
    return settled;
  }

  private settle(serial: number, tree: ChatTree, ok: boolean): void {
    if (this.sending?.serial === serial) this.sending = undefined;
    // An older save that ends after a newer one tells nothing new.
    if (serial < this.settled) return;
    this.settled = serial;
    const wasFailing = this.failing;
    if (ok) {
      this.saved = tree;
      this.failures = 0;
    } else {
      this.failures += 1;
      // A change waiting for its quiet timer writes anyway; a newer save on its way reports itself.
      if (!this.stopped && this.timer === undefined && this.sending === undefined) {
        this.wait(retryDelay(this.failures));
      }
    }
    if (wasFailing !== this.failing) for (const listener of this.listeners) listener();
  }
}
