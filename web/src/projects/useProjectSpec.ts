// The project's specification document. Every load and save takes a number as it starts and
// applies its result only while it is the newest, so a reload that finishes after a save
// never overwrites the saved text. No reload happens while the user edits.
import { useEffect, useRef, useState } from 'react';
import { type Client, messageOf } from '../api';
import { createOrderGate } from '../ui';

export type ProjectSpecClient = Pick<Client, 'getProjectSpec' | 'saveProjectSpec'>;

export function useProjectSpec(client: ProjectSpecClient, projectId: string, refreshKey: string) {
  const [content, setContent] = useState('');
  const [editing, setEditingState] = useState(false);
  const [draft, setDraft] = useState('');
  const [error, setError] = useState('');
  const [status, setStatus] = useState('');
  const [gate] = useState(createOrderGate);
  // Read by the load effect, which must not run again when editing ends.
  const editingRef = useRef(false);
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
    if (editingRef.current) return;
    const ticket = gate.begin();
    const latest = () => alive.current && gate.isLatest(ticket);
    client.getProjectSpec(projectId).then(
      (spec) => {
        if (!latest()) return;
        setContent(spec.content);
        setError('');
      },
      (err: unknown) => {
        if (latest()) setError(messageOf(err));
      },
    );
  }, [client, gate, projectId, refreshKey]);

  const save = async (text: string) => {
    const ticket = gate.begin();
    const latest = () => alive.current && gate.isLatest(ticket);
    try {
      const saved = await client.saveProjectSpec({ projectId, content: text });
      if (!latest()) return;
      setContent(saved.content);
      setEditing(false);
      setError('');
      setStatus('Saved');
    } catch (err) {
      if (latest()) setError(messageOf(err));
    }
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
      setDraft('');
    },
    save,
  };
}
