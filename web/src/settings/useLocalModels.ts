// The local runtime's side of the model registry: what is installed, one download at a time,
// and deletes. Nothing changes after the view is gone; a running download is aborted then. The
// list is read again after each download and delete; only the newest read applies.
import { useCallback, useEffect, useRef, useState } from 'react';
import { isAbortError, type Client, type ModelsInstalledResult, type OCRProgress, messageOf } from '../api';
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
  download(ref: string): void;
  cancel(): void;
  /** Uninstalls at once; resolves true when the runtime removed it. */
  remove(ref: string): Promise<boolean>;
  say(message: ModelsMessage | null): void;
}

export function useLocalModels(client: LocalModelsClient): LocalModels {
  const [downloading, setDownloading] = useState<string | null>(null);
  const [progress, setProgress] = useState<OCRProgress | null>(null);
  const [message, setMessage] = useState<ModelsMessage | null>(null);
  const alive = useRef(true);
  const abort = useRef<AbortController | null>(null);
  // A failed read keeps the last list.
  const listing = useEngineRead(() => client.modelsInstalled(), [client]);
  const installed: ModelsInstalledResult | null = listing.data ?? null;
  const { reload: readInstalled } = listing;

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
      abort.current?.abort();
    };
  }, []);

  const download = useCallback(
    (ref: string) => {
      if (abort.current) return;
      const controller = new AbortController();
      abort.current = controller;
      setDownloading(ref);
      setProgress(null);
      setMessage(null);
      client
        .modelDownload(ref, (frame) => alive.current && setProgress(frame), controller.signal)
        .then(() => {
          if (!alive.current) return;
          setMessage({ ok: true, text: `${ref} downloaded.` });
          readInstalled();
        })
        .catch((err: unknown) => {
          if (!alive.current) return;
          const cancelled = controller.signal.aborted || isAbortError(err);
          setMessage(
            cancelled ? { ok: true, text: `${ref} download cancelled.` } : { ok: false, text: messageOf(err) },
          );
        })
        .finally(() => {
          abort.current = null;
          if (!alive.current) return;
          setDownloading(null);
          setProgress(null);
        });
    },
    [client, readInstalled],
  );

  const cancel = useCallback(() => abort.current?.abort(), []);

  const remove = useCallback(
    async (ref: string) => {
      setMessage(null);
      try {
        await client.modelDelete(ref);
      } catch (err) {
        if (alive.current) setMessage({ ok: false, text: messageOf(err) });
        return false;
      }
      if (alive.current) {
        setMessage({ ok: true, text: `${ref} removed.` });
        readInstalled();
      }
      return true;
    },
    [client, readInstalled],
  );

  return { installed, downloading, progress, message, download, cancel, remove, say: setMessage };
}
