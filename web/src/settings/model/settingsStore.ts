// The page's one settings document, shared by the frame and every area. Every write goes
// through here, one after the other. Each is built on the document the engine holds just
// before it (read first, since another page on the same engine may have written since), and
// every call that may change the document on the engine's side, written or refused, answered
// or not, is followed by a read of it, so the store never keeps a document the engine does not
// hold. An answer counts whether or not the view that asked for it is still there. Only this
// file calls saveSettings and the other operations that change the document (a lint rule
// holds the rest of the page to it). A write that hangs holds the ones after it only for a
// while: it counts as slow after 10 s, and after 30 s it is given up and, for a document write,
// tried once more on the document as the engine holds it then.
import { messageOf, type Client, type FileSettings } from '../../api';

export type SettingsStoreClient = Pick<Client, 'getSettings' | 'saveSettings'>;

/** Builds the document to write from the latest one the engine answered. */
export type DocumentChange = (latest: FileSettings) => FileSettings;

/** `origin` is the token of the save whose answer this document is, else undefined. */
export type SettingsListener = (doc: FileSettings, origin: object | undefined) => void;

/** Told the text of every failed write the user made no view is left to show. */
export type FailureListener = (message: string) => void;

/** A write not settled by then shows the unsaved sign. */
export const SLOW_WRITE_MS = 10_000;
/** A write (with its read before) not settled by then is given up; a document write is tried once more. */
export const WRITE_TIME_LIMIT_MS = 30_000;
export const WRITE_TIMED_OUT = 'the engine did not answer in time';

class WriteTimedOut extends Error {
  constructor() {
    super(WRITE_TIMED_OUT);
  }
}

/** The text a failed write is shown with wherever the user is. */
export const failureText = (message: string) => `Settings not saved: ${message}`;

/** What areas write the document through. */
export type SettingsWrites = Pick<SettingsStore, 'save' | 'changeOnEngine'>;

export interface EngineOptions {
  /** Shown at once, and what the operation did when it succeeded but the read after it failed. */
  shown?: DocumentChange;
  /** A failure is told to the failure listeners (a frame write that no view reports). */
  report?: boolean;
}

/** The unsaved working copy of a Settings view that is gone, kept for the next one. */
export interface ParkedCopies {
  base: FileSettings;
  working: FileSettings;
}

interface Write {
  /** A document write answers what the engine stored; an operation of the engine answers null. */
  kind: 'document' | 'operation';
  /**
   * `latest` is the engine's document for a document write; an operation does not read it.
   * `signal` ends the request once the try is given up.
   */
  run(latest: FileSettings, signal: AbortSignal): Promise<FileSettings | null>;
  /** Shown before the engine answers. */
  shown?: DocumentChange;
  report: boolean;
  origin?: object;
}

/** A try of a write: given up once its time limit passed, when `signal` fires. */
interface Attempt {
  givenUp: boolean;
  signal: AbortSignal;
}

export class SettingsStore {
  private confirmed: FileSettings | null = null;
  private shown: FileSettings | null = null;
  private parked: ParkedCopies | null = null;
  private readonly writes: Write[] = [];
  /** Documents read or answered inside the queue so far. */
  private stored = 0;
  private queue: Promise<unknown> = Promise.resolve();
  // Loads begun, and the latest begun whose answer was taken.
  private readsBegun = 0;
  private readTaken = 0;
  private readonly listeners = new Set<SettingsListener>();
  private readonly failureListeners = new Set<FailureListener>();
  private readonly parkListeners = new Set<() => void>();
  private readonly statusListeners = new Set<() => void>();
  private slowWrite = false;

  constructor(private readonly client: SettingsStoreClient) {}

  /** The engine's latest document with the local changes still on their way; null until loaded. */
  get settings(): FileSettings | null {
    return this.shown;
  }

  /** True while a write has been on its way longer than it should. */
  get slow(): boolean {
    return this.slowWrite;
  }

  /** True while a change is shown that the engine has not stored yet. */
  get unsaved(): boolean {
    return this.writes.length > 0;
  }

  /** Settles once every write queued so far has settled, stored or not. */
  settled(): Promise<void> {
    return this.queue.then(() => {});
  }

  /** Calls `listener` whenever `slow` or `unsaved` may have changed. */
  subscribeStatus = (listener: () => void): (() => void) => {
    this.statusListeners.add(listener);
    return () => this.statusListeners.delete(listener);
  };

  subscribe(listener: SettingsListener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  subscribeFailures(listener: FailureListener): () => void {
    this.failureListeners.add(listener);
    return () => this.failureListeners.delete(listener);
  }

  /** Shows a failure wherever the user is now. */
  reportFailure(err: unknown): void {
    const text = failureText(messageOf(err));
    for (const listener of [...this.failureListeners]) listener(text);
  }

  /** Keeps a gone view's unsaved copies; the next Settings view, or one open now, takes them. */
  park(copies: ParkedCopies): void {
    this.parked = copies;
    for (const listener of [...this.parkListeners]) listener();
  }

  subscribeParked(listener: () => void): () => void {
    this.parkListeners.add(listener);
    return () => this.parkListeners.delete(listener);
  }

  /** Drops `copies` if no view took them yet: the engine stored them. */
  unpark(copies: ParkedCopies): void {
    if (this.parked === copies) this.parked = null;
  }

  takeParked(): ParkedCopies | null {
    const parked = this.parked;
    this.parked = null;
    return parked;
  }

  /** Reads the document; a failure keeps the one held and rejects. */
  load(): Promise<FileSettings> {
    const storedBefore = this.stored;
    const read = ++this.readsBegun;
    return this.client.getSettings().then((doc) => {
      // A write answered while the read was under way, or a read begun later and answered first,
      // may be newer than what this read saw.
      if (this.stored === storedBefore && read > this.readTaken) {
        this.readTaken = read;
        this.confirmed = doc;
        this.refresh(undefined);
      }
      return this.shown ?? doc;
    });
  }

  /** A frame write: shown at once, then written; a refused one goes back to the engine's document and is reported. */
  update(change: DocumentChange): void {
    if (!this.shown) return;
    this.enqueue({ kind: 'document', run: this.writeOf(change), shown: change, report: true }).catch(() => {});
  }

  /** A change shown only once the engine stored it; resolves with the engine's answer. */
  save(change: DocumentChange, origin?: object): Promise<FileSettings> {
    return this.enqueue({ kind: 'document', run: this.writeOf(change), report: false, origin }).then(
      (doc) => doc as FileSettings,
    );
  }

  /**
   * An engine operation that may change the document on the engine's side (a connect, the local
   * model choice), queued with the writes; whatever its outcome, the document is read back after it.
   */
  changeOnEngine<T>(operation: () => Promise<T>, options: EngineOptions = {}): Promise<T> {
    let result: T;
    const run = async () => {
      result = await operation();
      return null;
    };
    const { shown, report = false } = options;
    return this.enqueue({ kind: 'operation', run, shown, report }).then(() => result);
  }

  private writeOf(change: DocumentChange) {
    return (latest: FileSettings, signal: AbortSignal) => this.client.saveSettings(change(latest), signal);
  }

  private enqueue(write: Write): Promise<FileSettings | null> {
    this.writes.push(write);
    if (write.shown) this.refresh(undefined);
    this.notifyStatus();
    const sent = this.queue.then(() => this.send(write));
    this.queue = sent.catch(() => {});
    return sent;
  }

  /** The engine's document now; a failed read keeps the one held, as does one that ends after its try was given up. */
  private async readBack(attempt: Attempt): Promise<boolean> {
    try {
      const doc = await this.client.getSettings(attempt.signal);
      if (attempt.givenUp) return false;
      this.confirmed = doc;
      this.stored += 1;
      return true;
    } catch {
      return false;
    }
  }

  private async send(write: Write): Promise<FileSettings | null> {
    const slowTimer = setTimeout(() => this.setSlow(true), SLOW_WRITE_MS);
    let answered = false;
    try {
      let answer: FileSettings | null;
      try {
        answer = await this.withinLimit(write);
      } catch (err) {
        // Given up: a document write is built again on the engine's document as it is now.
        if (!(err instanceof WriteTimedOut) || write.kind !== 'document') throw err;
        answer = await this.withinLimit(write);
      }
      answered = true;
      return answer;
    } catch (err) {
      if (err instanceof WriteTimedOut && write.report) this.reportFailure(err);
      throw err;
    } finally {
      clearTimeout(slowTimer);
      this.writes.splice(this.writes.indexOf(write), 1);
      this.setSlow(false);
      this.refresh(answered ? write.origin : undefined);
      this.notifyStatus();
    }
  }

  /**
   * One try of `write`, or a failure once the time limit passed: a hung engine holds no later write
   * for good, and the requests of a try given up are ended, so none holds a connection to the engine.
   */
  private withinLimit(write: Write): Promise<FileSettings | null> {
    const controller = new AbortController();
    const attempt: Attempt = { givenUp: false, signal: controller.signal };
    return new Promise<FileSettings | null>((resolve, reject) => {
      const timer = setTimeout(() => {
        attempt.givenUp = true;
        controller.abort();
        reject(new WriteTimedOut());
      }, WRITE_TIME_LIMIT_MS);
      this.attempt(write, attempt)
        .then(resolve)
        .catch(reject)
        .finally(() => clearTimeout(timer));
    });
  }

  private setSlow(slow: boolean): void {
    if (this.slowWrite === slow) return;
    this.slowWrite = slow;
    this.notifyStatus();
  }

  private notifyStatus(): void {
    for (const listener of [...this.statusListeners]) listener();
  }

  /** A try given up keeps nothing it learns later: a newer document may be held by then. */
  private async attempt(write: Write, attempt: Attempt): Promise<FileSettings | null> {
    // A document is built on what the engine holds now; an operation needs no document.
    if (write.kind === 'document') await this.readBack(attempt);
    const latest = this.confirmed;
    if (write.kind === 'document' && !latest) throw new Error('settings not loaded');
    let answer: FileSettings | null;
    try {
      answer = await write.run(latest as FileSettings, attempt.signal);
    } catch (err) {
      // Written or not, stored or not: the engine's document is the one to hold.
      await this.readBack(attempt);
      if (write.report && !attempt.givenUp) this.reportFailure(err);
      throw err;
    }
    if (attempt.givenUp) return answer;
    if (answer) {
      this.confirmed = answer;
      this.stored += 1;
    } else if (!(await this.readBack(attempt)) && write.shown && this.confirmed) {
      this.confirmed = write.shown(this.confirmed);
    }
    return answer;
  }

  private refresh(origin: object | undefined): void {
    let doc = this.confirmed;
    for (const write of this.writes) if (doc && write.shown) doc = write.shown(doc);
    if (doc === this.shown) return;
    this.shown = doc;
    if (doc) for (const listener of [...this.listeners]) listener(doc, origin);
  }
}
