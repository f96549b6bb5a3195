// Leaving while the chats are not saved: a reload or a closed tab asks first (the browser's own
// question); the desktop program's Quit and close wait for the chats' last write and offer to
// quit anyway (`useQuitOffer`), through the writer this hook gives.
import { useCallback, useMemo } from 'react';
import type { QuitWaiter } from '../desktop/useQuitOffer';
import { useAskBeforeLeaving } from '../ui';
import type { ChatTreeWriteBack } from './model/writeBack';

export function useLeaveGuard(writeBack: ChatTreeWriteBack): QuitWaiter {
  // A change only waiting for its write goes out as the page goes (usePageHide), when it fits.
  useAskBeforeLeaving(useCallback(() => writeBack.lostOnLeave, [writeBack]));
  return useMemo(
    () => ({
      what: 'chats',
      flush: () => writeBack.flush(),
      get unsaved() {
        return writeBack.unsaved;
      },
    }),
    [writeBack],
  );
}
