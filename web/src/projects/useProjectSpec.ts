// The project's specification document, read through the read hook: a save's answer is shown
// over a reload begun before the save, so that reload never overwrites the saved text. No reload
// happens while the user edits. A text whose save failed is kept for the project, so the panel
// opens on it again, in edit mode, with the failure; one whose save is still on its way is what
// the panel shows, and no read replaces it until that save ends.
import { useEffect, useRef, useState } from 'react';
import type { Client } from '../api';
import { useSaves } from '../ui';
import { useEngineRead } from '../ui/views';

export type ProjectSpecClient = Pick<Client, 'getProjectSpec' | 'saveProjectSpec'>;

export function useProjectSpec(client: ProjectSpecClient, projectId: string, refreshKey: string) {
  const saves = useSaves();
  const keptKey = `project-spec:${projectId}`;
  const [found] = useState(() => saves.kept<string>(keptKey));
  const onItsWay = found?.saving === true ? found.value : undefined;
  const kept = found?.saving === true ? undefined : found;
  const [editing, setEditingState] = useState(kept !== undefined);
  const [draft, setDraftState] = useState(kept?.value ?? '');
  const [error, setError] = useState(kept?.failure ?? '');
  const [status, setStatus] = useState('');
  // A save begun by an earlier panel is on its way: no read replaces its text until it ends.
  const [savingElsewhere, setSavingElsewhere] = useState(onItsWay !== undefined);
  // A panel that opens on a kept text still reads the saved document once, for Cancel to show.
  const [readOnce, setReadOnce] = useState(false);
  // Read by the read's answer, which must not clear a failure shown beside an edit.
  const editingRef = useRef(kept !== undefined);

  const setEditing = (on: boolean) => {
    editingRef.current = on;
    setEditingState(on);
  };

  // eslint-disable-next-line react-hooks/exhaustive-deps -- no read while editing or while another panel's save runs
  const read = useEngineRead(
    savingElsewhere || (editing && readOnce) ? null : () => client.getProjectSpec(projectId),
    [client, projectId, refreshKey],
    {
      onAnswer: () => {
        setReadOnce(true);
        if (!editingRef.current) setError('');
      },
      onFailure: () => setReadOnce(true),
    },
  );
  const content = read.data?.content ?? onItsWay;

  useEffect(() => {
    if (!savingElsewhere) return;
    // Only that save's end: a later one of this panel answers its own caller.
    const off = saves.onSettled(keptKey, () => {
      off();
      setSavingElsewhere(false);
      const failed = saves.kept<string>(keptKey);
      if (!failed) {
        setStatus('Saved');
        return;
      }
      // Failed: the panel opens on the text again, in edit mode, with the failure.
      setDraftState(failed.value);
      setError(failed.failure);
      setEditing(true);
    });
    return off;
  }, [saves, keptKey, savingElsewhere]);

  const setDraft = (text: string) => {
    setDraftState(text);
    saves.track(keptKey, text);
  };

  const save = async (text: string) => {
    const since = read.mark();
    const outcome = await saves.run({
      failure: 'Spec not saved',
      task: () => client.saveProjectSpec({ projectId, content: text }),
      keep: { key: keptKey, value: text },
    });
    if (!outcome) return;
    if (!outcome.ok) {
      setError(outcome.text);
      return;
    }
    read.answer(outcome.value, since);
    setEditing(false);
    setError('');
    setStatus('Saved');
  };

  return {
    /** The document's text; undefined until it was read (or while its first read failed). */
    content,
    read,
    editing,
    draft,
    setDraft,
    error,
    setError,
    status,
    setStatus,
    edit() {
      setDraft(content ?? '');
      setEditing(true);
    },
    cancel() {
      setEditing(false);
      setDraftState('');
      saves.discard(keptKey);
    },
    save,
  };
}
