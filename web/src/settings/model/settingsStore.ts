// The page's one settings document, shared by the frame and every area. Every write goes
// through here, one after the other, and each is built on the latest document the engine
// answered, so no writer sends a stale copy over another writer's change, and an answer counts
// whether or not the view that asked for it is still there. Only this file calls saveSettings
// (a lint rule holds the rest of the page to it).
import type { Client, FileSettings } from '../../api';

export type SettingsStoreClient = Pick<Client, 'getSettings' | 'saveSettings'>;

/** Builds the document to write from the latest one the engine answered. */
export type DocumentChange = (latest: FileSettings) => FileSettings;

/** `origin` is the token of the save whose answer this document is, else undefined. */
export type SettingsListener = (doc: FileSettings, origin: object | undefined) => void;

/** What areas write the document through. */
export type SettingsWrites = Pick<SettingsStore, 'load' | 'save'>;

interface Write {
  change: DocumentChange;
  /** Stores the built document on the engine's side; answers the document the engine holds then. */
  commit(doc: FileSettings): Promise<FileSettings>;
  /** Shown before the engine answers. */
  local: boolean;
  /** Kept as if stored when the engine refused it. */
  keepOnFailure: boolean;
  origin?: object;
}

export class SettingsStore {
  private confirmed: FileSettings | null = null;
  private shown: FileSettings | null = null;
  private readonly writes: Write[] = [];
  /** Writes the engine has answered so far. */
  private stored = 0;
  private queue: Promise<unknown> = Promise.resolve();
  private readonly listeners = new Set<SettingsListener>();

  constructor(private readonly client: SettingsStoreClient) {}

  /** The engine's latest document with the local changes still on their way; null until loaded. */
  get settings(): FileSettings | null {
    return this.shown;
  }

  subscribe(listener: SettingsListener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** Reads the document; a failure keeps the one held and rejects. */
  load(): Promise<FileSettings> {
    const storedBefore = this.stored;
    return this.client.getSettings().then((doc) => {
      // A write answered while the read was under way may be newer than what the read saw.
      if (this.stored === storedBefore) {
        this.confirmed = doc;
        this.refresh(undefined);
      }
      return this.shown ?? doc;
    });
  }

  /** A change shown at once and then written; a failed write is ignored and the change stays until the next load. */
  update(change: DocumentChange): void {
    if (!this.shown) return;
    this.enqueue({ change, commit: this.storeDocument, local: true, keepOnFailure: true }).catch(() => {});
  }

  /** A change shown only once the engine stored it; resolves with the engine's answer. */
  save(change: DocumentChange, origin?: object): Promise<FileSettings> {
    return this.enqueue({ change, commit: this.storeDocument, local: false, keepOnFailure: false, origin });
  }

  /**
   * An engine operation that changes the document on the engine's side (the local model choice),
   * queued with the writes: `change` is shown at once and is what the operation did once it
   * succeeded; a refused one is dropped.
   */
  apply(operation: () => Promise<void>, change: DocumentChange): Promise<FileSettings> {
    const commit = async (doc: FileSettings) => {
      await operation();
      return doc;
    };
    return this.enqueue({ change, commit, local: true, keepOnFailure: false });
  }

  private readonly storeDocument = (doc: FileSettings) => this.client.saveSettings(doc);

  private enqueue(write: Write): Promise<FileSettings> {
    this.writes.push(write);
    if (write.local) this.refresh(undefined);
    const sent = this.queue.then(() => this.send(write));
    this.queue = sent.catch(() => {});
    return sent;
  }

  private async send(write: Write): Promise<FileSettings> {
    const latest = this.confirmed;
    let answered = false;
    try {
      if (!latest) throw new Error('settings not loaded');
      const doc = write.change(latest);
      let answer: FileSettings;
      try {
        answer = await write.commit(doc);
      } catch (err) {
        if (write.keepOnFailure) this.confirmed = doc;
        throw err;
      }
      this.confirmed = answer;
      this.stored += 1;
      answered = true;
      return answer;
    } finally {
      this.writes.splice(this.writes.indexOf(write), 1);
      this.refresh(answered ? write.origin : undefined);
    }
  }

  private refresh(origin: object | undefined): void {
    let doc = this.confirmed;
    for (const write of this.writes) if (doc && write.local) doc = write.change(doc);
    if (doc === this.shown) return;
    this.shown = doc;
    if (doc) for (const listener of [...this.listeners]) listener(doc, origin);
  }
}
