// The document library while it is shown: the list, the search hits, the upload in flight and
// the last failure. The list is read again after each upload and delete; only the newest read
// applies, so an earlier read answering late never brings back a deleted document.
import { useCallback, useEffect, useRef, useState } from 'react';
import { type Client, type DocLibDocument, type DocLibSearchHit, messageOf } from '../api';
import { useSaves } from '../ui';
import { useEngineRead } from '../ui/views';

export type DocLibViewClient = Pick<Client, 'doclibList' | 'doclibUpload' | 'doclibDelete' | 'doclibSearch'>;

const REQUEST_FAILED = 'document library request failed';
const explainFailure = (err: unknown) => messageOf(err, REQUEST_FAILED);

export function useDocLib(client: DocLibViewClient) {
  const [hits, setHits] = useState<DocLibSearchHit[]>([]);
  const [uploading, setUploading] = useState(false);
  const [error, setError] = useState('');
  const alive = useRef(true);
  const saves = useSaves();
  // Only the newest search may set the hits.
  const searchMark = useRef(0);

  const listing = useEngineRead(() => client.doclibList().then((answer) => answer ?? []), [client], {
    onAnswer: () => setError(''),
    onFailure: (err) => setError(explainFailure(err)),
  });
  const { data: listed, reload: list } = listing;
  const docs: DocLibDocument[] | null = listed ?? null;

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const upload = useCallback(
    async (file: File) => {
      setUploading(true);
      const outcome = await saves.run({
        failure: `“${file.name}” not uploaded`,
        task: () => client.doclibUpload(file),
        explain: explainFailure,
      });
      if (!outcome) return;
      if (outcome.ok) await list();
      else setError(outcome.text);
      if (alive.current) setUploading(false);
    },
    [client, list, saves],
  );

  const remove = useCallback(
    async (id: string) => {
      const name = listed?.find((doc) => doc.id === id)?.name ?? id;
      const outcome = await saves.run({
        failure: `Document “${name}” not deleted`,
        task: () => client.doclibDelete(id),
        explain: explainFailure,
      });
      if (!outcome) return;
      if (outcome.ok) await list();
      else setError(outcome.text);
    },
    [client, listed, list, saves],
  );

  const search = useCallback(
    async (text: string) => {
      const mark = ++searchMark.current;
      const query = text.trim();
      if (query === '') {
        setHits([]);
        return;
      }
      try {
        const answer = await client.doclibSearch(query);
        if (!alive.current || mark !== searchMark.current) return;
        setHits(answer);
        setError('');
      } catch (err) {
        if (alive.current && mark === searchMark.current) setError(messageOf(err, REQUEST_FAILED));
      }
    },
    [client],
  );

  return { docs, hits, uploading, error, upload, remove, search };
}
