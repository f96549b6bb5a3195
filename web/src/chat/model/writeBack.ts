// The debounced write-back of the chat tree: one whole-tree save after 400 ms of quiet.
import type { ChatTree } from '../../api';

export const WRITE_BACK_DELAY_MS = 400;

export class ChatTreeWriteBack {
  private timer: ReturnType<typeof setTimeout> | undefined;
  private pending: ChatTree | undefined;

  constructor(private readonly save: (tree: ChatTree) => Promise<unknown>) {}

  /** Every change restarts the one timer; a failed save is not retried, the next change writes again. */
  schedule(tree: ChatTree): void {
    this.cancel();
    this.pending = tree;
    this.timer = setTimeout(() => this.flush(), WRITE_BACK_DELAY_MS);
  }

  /** Sends a waiting write at once. */
  flush(): void {
    const tree = this.pending;
    this.cancel();
    if (tree) this.save(tree).catch(() => {});
  }

  /** Drops a waiting write. */
  cancel(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
    this.pending = undefined;
  }
}
