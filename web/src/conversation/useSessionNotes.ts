// The session notes of one chat: the list, one open note and its delete. Every answer is
// checked against the chat it was asked for, so a late answer never lands in another chat. A note
// whose delete is on its way is not listed, also when the chat is shown again meanwhile.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { type Client, type NoteSummary, messageOf } from '../api';
import { useKeptCopies, useSaves } from '../ui';
import { useEngineRead } from '../ui/views';

export type NotesClient = Pick<Client, 'sessionNotes' | 'sessionNote' | 'deleteSessionNote'>;

export interface SessionNotes {
  notes: NoteSummary[];
  listError: string;
  openName: string | null;
  content: string;
  loading: boolean;
  readerError: string;
  confirmingDelete: boolean;
  deleting: boolean;
  open(name: string): void;
  close(): void;
  askDelete(): void;
  cancelDelete(): void;
  confirmDelete(): void;
}

/** The deletes on their way, by chat and note name. */
const DELETES = 'session-notes:delete';

export function useSessionNotes(client: NotesClient, chatId: string, turnCount: number): SessionNotes {
  const [listed, setNotes] = useState<NoteSummary[]>([]);
  const [listError, setListError] = useState('');
  const [openName, setOpenName] = useState<string | null>(null);
  const [content, setContent] = useState('');
  const [loading, setLoading] = useState(false);
  const [readerError, setReaderError] = useState('');
  const [confirmingDelete, setConfirmingDelete] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const currentChat = useRef(chatId);
  // Each open or close starts a new reading; an answer for an older one is dropped.
  const reading = useRef(0);
  const saves = useSaves();

  const close = useCallback(() => {
    reading.current += 1;
    setOpenName(null);
    setContent('');
    setReaderError('');
    setLoading(false);
    setConfirmingDelete(false);
  }, []);

  // A reader left open across a chat change would act on the new chat's note of that name.
  useEffect(() => {
    currentChat.current = chatId;
    close();
    setDeleting(false);
  }, [chatId, close]);

  // No read without a chat; turnCount: a note saved during a reply shows once it completed.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const { reload } = useEngineRead(chatId ? () => client.sessionNotes(chatId) : null, [client, chatId, turnCount], {
    onAnswer: (list) => {
      setNotes(list);
      setListError('');
    },
    onFailure: (err) => setListError(messageOf(err, 'notes unavailable')),
  });
  useEffect(() => {
    if (!chatId) setNotes([]);
  }, [chatId]);
  const deletes = `${DELETES}:${chatId}`;
  const onTheirWay = useKeptCopies<null>(deletes, reload);
  const notes = useMemo(() => listed.filter((note) => !onTheirWay.has(note.name)), [listed, onTheirWay]);

  const open = useCallback(
    (name: string) => {
      const forChat = currentChat.current;
      const ticket = ++reading.current;
      setOpenName(name);
      setContent('');
      setReaderError('');
      setConfirmingDelete(false);
      setLoading(true);
      const current = () => currentChat.current === forChat && reading.current === ticket;
      client
        .sessionNote(forChat, name)
        .then((note) => {
          if (!current()) return;
          setContent(note.content);
          setLoading(false);
        })
        .catch((err: unknown) => {
          if (!current()) return;
          setReaderError(messageOf(err, 'failed to load note'));
          setLoading(false);
        });
    },
    [client],
  );

  const confirmDelete = useCallback(() => {
    if (openName === null) return;
    const forChat = currentChat.current;
    const name = openName;
    setDeleting(true);
    void saves
      .run({
        failure: `Note “${name}” not deleted`,
        task: () => client.deleteSessionNote(forChat, name),
        keep: { key: `${deletes}/${name}`, value: null, whileSaving: true },
        explain: (err) => messageOf(err, 'failed to delete note'),
        // Another chat's notes are shown: the failure goes to a toast.
        stillShown: () => currentChat.current === forChat,
      })
      .then((outcome) => {
        if (!outcome) return;
        setDeleting(false);
        if (outcome.ok) {
          setNotes((list) => list.filter((note) => note.name !== name));
          close();
        } else {
          setReaderError(outcome.text);
          setConfirmingDelete(false);
        }
      });
  }, [client, openName, close, saves, deletes]);

  return {
    notes,
    listError,
    openName,
    content,
    loading,
    readerError,
    confirmingDelete,
    deleting,
    open,
    close,
    askDelete: () => setConfirmingDelete(true),
    cancelDelete: () => setConfirmingDelete(false),
    confirmDelete,
  };
}
