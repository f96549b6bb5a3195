// The local runtime's side of the model registry: what is installed, one download at a time,
// and deletes. A download follows the model asked for, like a read: it is aborted when the view
// goes or the user cancels, and nothing of it lands after. A delete runs as a save; while it is on
// its way the model shows as being removed, also in a view opened again meanwhile. The list is
// read again after each download and delete; only the newest read applies.
import { useCallback, useState } from 'react';
import { isAbortError, type Client, type ModelsInstalledResult, type OCRProgress, messageOf } from '../api';
import { useKeptCopies, useSaves } from '../ui';
import { useEngineRead } from '../ui/views';

export type LocalModelsClient = Pick<Client, 'modelsInstalled' | 'modelDownload' | 'modelDelete'>;

export interface ModelsMessage {
  ok: boolean;
  text: string;
}

export interface LocalModels {
  installed: ModelsInstalledResult | null;
  downloading: string | null;
  progress: OCRProgress | null;
  message: ModelsMessage | null;
  /** Whether the delete of the model is on its way. */
  removing(ref: string): boolean;
  download(ref: string): void;
  cancel(): void;
  /** Uninstalls at once; resolves true when the runtime removed it. */
  remove(ref: string): Promise<boolean>;
  say(message: ModelsMessage | null): void;
}

/** The deletes on their way, by model reference. */
const DELETES = 'local-models:delete';

export function useLocalModels(client: LocalModelsClient): LocalModels {
  const saves = useSaves();
  const [asked, setAsked] = useState<{ ref: string } | null>(null);
  const [progress, setProgress] = useState<OCRProgress | null>(null);
  const [message, setMessage] = useState<ModelsMessage | null>(null);
  // A failed read keeps the last list.
  const listing = useEngineRead(() => client.modelsInstalled(), [client]);
  const installed: ModelsInstalledResult | null = listing.data ?? null;
  const { reload: readInstalled } = listing;
  const deletes = useKeptCopies<null>(DELETES, readInstalled);

  const ended = (text: ModelsMessage) => {
    setMessage(text);
    setAsked(null);
    setProgress(null);
  };
  // eslint-disable-next-line react-hooks/exhaustive-deps -- nothing to download before one is asked for
  useEngineRead(
    asked
      ? (signal) =>
          client.modelDownload(
            asked.ref,
            (frame) => {
              if (!signal.aborted) setProgress(frame);
            },
            signal,
          )
      : null,
    [client, asked],
    {
      onAnswer: () => {
        if (!asked) return;
        ended({ ok: true, text: `${asked.ref} downloaded.` });
        void readInstalled();
      },
      onFailure: (err) => {
        if (!asked) return;
        ended(
          isAbortError(err)
            ? { ok: true, text: `${asked.ref} download cancelled.` }
            : { ok: false, text: messageOf(err) },
        );
      },
    },
  );

  const download = (ref: string) => {
    if (asked) return;
    setAsked({ ref });
    setProgress(null);
    setMessage(null);
  };

  // Dropping the ask aborts the download on its way.
  const cancel = () => {
    if (asked) ended({ ok: true, text: `${asked.ref} download cancelled.` });
  };

  const remove = useCallback(
    async (ref: string) => {
      setMessage(null);
      const outcome = await saves.run({
        failure: `${ref} not removed`,
        task: () => client.modelDelete(ref),
        keep: { key: `${DELETES}/${ref}`, value: null, whileSaving: true },
      });
      if (!outcome) return false;
      if (!outcome.ok) {
        setMessage({ ok: false, text: outcome.text });
        return false;
      }
      // The list is read again as the delete's kept copy ends.
      setMessage({ ok: true, text: `${ref} removed.` });
      return true;
    },
    [client, saves],
  );

  return {
    installed,
    downloading: asked?.ref ?? null,
    progress,
    message,
    removing: (ref) => deletes.has(ref),
    download,
    cancel,
    remove,
    say: setMessage,
  };
}
