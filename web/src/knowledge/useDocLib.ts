// The document library while it is shown: the list, the search hits, the upload in flight and
// the last failure. The list is read again after each upload and delete, and the hits follow the
// searched text; only the newest read applies, so an earlier read answering late never brings back
// a deleted document or an earlier search's hits. An upload on its way shows as one, and a document
// whose delete is on its way is not listed, also in a library opened again meanwhile.
import { useCallback, useMemo, useState } from 'react';
import { type Client, type DocLibDocument, type DocLibSearchHit, messageOf } from '../api';
import { useKeptCopies, useSaves } from '../ui';
import { useEngineRead } from '../ui/views';

export type DocLibViewClient = Pick<Client, 'doclibList' | 'doclibUpload' | 'doclibDelete' | 'doclibSearch'>;

const REQUEST_FAILED = 'document library request failed';
const explainFailure = (err: unknown) => messageOf(err, REQUEST_FAILED);
const NO_HITS: DocLibSearchHit[] = [];
/** The uploads on their way, each under a number of its own: two files may share a name. */
const UPLOADS = 'doclib:upload';
let uploadsBegun = 0;
/** The deletes on their way, by document id. */
const DELETES = 'doclib:delete';

export function useDocLib(client: DocLibViewClient) {
  const [error, setError] = useState('');
  // The text of the newest search; none while empty.
  const [query, setQuery] = useState('');
  const saves = useSaves();

  const listing = useEngineRead(() => client.doclibList().then((answer) => answer ?? []), [client], {
    onAnswer: () => setError(''),
    onFailure: (err) => setError(explainFailure(err)),
  });
  const { data: listed, reload: list } = listing;
  const uploading = useKeptCopies<string>(UPLOADS, list).size > 0;
  const deleting = useKeptCopies<null>(DELETES, list);
  const docs: DocLibDocument[] | null = useMemo(
    () => listed?.filter((doc) => !deleting.has(doc.id)) ?? null,
    [listed, deleting],
  );

  // eslint-disable-next-line react-hooks/exhaustive-deps -- no search for an empty text
  const searching = useEngineRead(query === '' ? null : () => client.doclibSearch(query), [client, query], {
    onAnswer: () => setError(''),
    onFailure: (err) => setError(explainFailure(err)),
  });
  const hits: DocLibSearchHit[] = (query === '' ? undefined : searching.data) ?? NO_HITS;
  const { reload: searchAgain } = searching;

  const upload = useCallback(
    async (file: File) => {
      const outcome = await saves.run({
        failure: `“${file.name}” not uploaded`,
        task: () => client.doclibUpload(file),
        keep: { key: `${UPLOADS}/${++uploadsBegun}`, value: file.name, whileSaving: true },
        explain: explainFailure,
      });
      if (outcome && !outcome.ok) setError(outcome.text);
    },
    [client, saves],
  );

  const remove = useCallback(
    async (id: string) => {
      const name = listed?.find((doc) => doc.id === id)?.name ?? id;
      const outcome = await saves.run({
        failure: `Document “${name}” not deleted`,
        task: () => client.doclibDelete(id),
        keep: { key: `${DELETES}/${id}`, value: null, whileSaving: true },
        explain: explainFailure,
      });
      if (outcome && !outcome.ok) setError(outcome.text);
    },
    [client, listed, saves],
  );

  /** Searches for the text; the same text again asks again. */
  const search = useCallback(
    (text: string) => {
      const next = text.trim();
      if (next !== '' && next === query) void searchAgain();
      else setQuery(next);
    },
    [query, searchAgain],
  );

  return { docs, hits, uploading, error, upload, remove, search };
}
