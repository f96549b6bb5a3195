// The frame's one open-dialog state: which of its dialogs are open. Each opens and closes on its
// own, so a dialog opened over another (the palette over a report) leaves it open beneath.
import { useCallback, useMemo, useState } from 'react';
import type { DialogId } from '../commands';

export interface OpenDialogs {
  isOpen(id: DialogId): boolean;
  open(id: DialogId): void;
  close(id: DialogId): void;
  toggle(id: DialogId): void;
}

function withDialog(current: ReadonlySet<DialogId>, id: DialogId, open: boolean): ReadonlySet<DialogId> {
  if (current.has(id) === open) return current;
  const next = new Set(current);
  if (open) next.add(id);
  else next.delete(id);
  return next;
}

export function useOpenDialogs(initial: () => readonly DialogId[]): OpenDialogs {
  const [shown, setShown] = useState<ReadonlySet<DialogId>>(() => new Set(initial()));
  const set = useCallback((id: DialogId, open: (was: boolean) => boolean) => {
    setShown((current) => withDialog(current, id, open(current.has(id))));
  }, []);
  return useMemo(
    () => ({
      isOpen: (id) => shown.has(id),
      open: (id) => set(id, () => true),
      close: (id) => set(id, () => false),
      toggle: (id) => set(id, (was) => !was),
    }),
    [shown, set],
  );
}
