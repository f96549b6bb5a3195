// Leaving while the chats are not saved asks first: a reload or a closed tab through the
// browser's own question (`beforeunload`), the desktop program's Quit and close through an offer
// in the page to quit anyway or keep trying, while the program keeps running.
import { useCallback, useEffect, useRef, useState } from 'react';
import { onShellQuit, quitShell } from '../desktop/shellQuit';
import { useAskBeforeLeaving } from '../ui';
import type { ChatTreeWriteBack } from './model/writeBack';

/** How long the program's end waits for the last save before it asks; the program waits 2 s at most. */
export const QUIT_SAVE_WAIT_MS = 1500;

export interface LeaveGuard {
  /** The desktop program was asked to end while the chats were not saved. */
  quitOffered: boolean;
  /** Ends the program without the unsaved chats. */
  quitAnyway(): void;
  /** Closes the offer; the write-back keeps trying. */
  keepTrying(): void;
}

function settledWithin(work: Promise<unknown>, ms: number): Promise<boolean> {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(false), ms);
    void work.finally(() => {
      clearTimeout(timer);
      resolve(true);
    });
  });
}

export function useLeaveGuard(writeBack: ChatTreeWriteBack): LeaveGuard {
  const [quitOffered, setQuitOffered] = useState(false);
  // Set once the user chose to quit anyway: the program's end then goes ahead.
  const leaving = useRef(false);

  // A change only waiting for its write goes out as the page goes (usePageHide), when it fits.
  useAskBeforeLeaving(useCallback(() => !leaving.current && writeBack.lostOnLeave, [writeBack]));

  useEffect(
    () =>
      onShellQuit(async () => {
        if (leaving.current) return 'quit';
        const settled = await settledWithin(writeBack.flush(), QUIT_SAVE_WAIT_MS);
        if (settled && !writeBack.unsaved) return 'quit';
        setQuitOffered(true);
        return 'keep';
      }),
    [writeBack],
  );

  const quitAnyway = useCallback(() => {
    leaving.current = true;
    setQuitOffered(false);
    quitShell().catch(() => {
      leaving.current = false;
    });
  }, []);
  const keepTrying = useCallback(() => {
    setQuitOffered(false);
    if (!leaving.current) void writeBack.flush();
  }, [writeBack]);

  return { quitOffered, quitAnyway, keepTrying };
}
