// The project's specification document. Every load and save takes a number as it starts and
// applies its result only while it is the newest, so a reload that finishes after a save
// never overwrites the saved text. No reload happens while the user edits. A text whose save
// failed is kept for the project, so the panel opens on it again, in edit mode, with the failure;
// one whose save is still on its way is what the panel shows, and no read replaces it until that save ends.
import { useEffect, useRef, useState } from 'react';
import { type Client, messageOf } from '../api';
import { createOrderGate, useSaves } from '../ui';

export type ProjectSpecClient = Pick<Client, 'getProjectSpec' | 'saveProjectSpec'>;

export function useProjectSpec(client: ProjectSpecClient, projectId: string, refreshKey: string) {
  const saves = useSaves();
  const keptKey = `project-spec:${projectId}`;
  const [found] = useState(() => saves.kept<string>(keptKey));
  const onItsWay = found?.saving === true ? found.value : undefined;
  const kept = found?.saving === true ? undefined : found;
  const [content, setContent] = useState(onItsWay ?? '');
  const [editing, setEditingState] = useState(kept !== undefined);
  const [draft, setDraftState] = useState(kept?.value ?? '');
  const [error, setError] = useState(kept?.failure ?? '');
  const [status, setStatus] = useState('');
  const [gate] = useState(createOrderGate);
  // A save begun by an earlier panel is on its way: no read replaces its text until it ends.
  const savingElsewhere = useRef(onItsWay !== undefined);
  // Read by the load effect, which must not run again when editing ends.
  const editingRef = useRef(kept !== undefined);
  // A panel that opens on a kept text still reads the saved document once, for Cancel to show.
  const readUnderKept = useRef(kept !== undefined);
  const alive = useRef(true);

  const setEditing = (on: boolean) => {
    editingRef.current = on;
    setEditingState(on);
  };

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  useEffect(() => {
    if (editingRef.current && !readUnderKept.current) return;
    readUnderKept.current = false;
    const ticket = gate.begin();
    const latest = () => alive.current && gate.isLatest(ticket);
    client
      .getProjectSpec(projectId)
      .then((spec) => {
        if (!latest() || savingElsewhere.current) return;
        setContent(spec.content);
        if (!editingRef.current) setError('');
      })
      .catch((err: unknown) => {
        if (latest() && !editingRef.current) setError(messageOf(err));
      });
  }, [client, gate, projectId, refreshKey]);

  useEffect(() => {
    if (!savingElsewhere.current) return;
    // Only that save's end: a later one of this panel answers its own caller.
    const off = saves.onSettled(keptKey, () => {
      off();
      savingElsewhere.current = false;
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
  }, [saves, keptKey]);

  const setDraft = (text: string) => {
    setDraftState(text);
    saves.track(keptKey, text);
  };

  const save = async (text: string) => {
    const ticket = gate.begin();
    const outcome = await saves.run({
      failure: 'Spec not saved',
      task: () => client.saveProjectSpec({ projectId, content: text }),
      keep: { key: keptKey, value: text },
    });
    if (!outcome || !gate.isLatest(ticket)) return;
    if (!outcome.ok) {
      setError(outcome.text);
      return;
    }
    setContent(outcome.value.content);
    setEditing(false);
    setError('');
    setStatus('Saved');
  };

  return {
    content,
    editing,
    draft,
    setDraft,
    error,
    setError,
    status,
    setStatus,
    edit() {
      setDraft(content);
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
