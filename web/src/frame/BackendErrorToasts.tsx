import { useEffect, useLayoutEffect, useRef } from 'react';
import type { Client } from '../api';
import { useToast } from '../ui';

export interface BackendErrorToastsProps {
  client: Client;
  /** The engine state is exactly "ready"; read when each entry arrives. */
  engineReady: boolean;
}

/** Mirrors the engine's live error entries as sticky toasts, without repeating the last one. */
export function BackendErrorToasts({ client, engineReady }: BackendErrorToastsProps) {
  const toast = useToast();
  const readyRef = useRef(engineReady);
  // Updated as soon as the state is committed: an entry that arrives before passive effects
  // have run must already see the new state.
  useLayoutEffect(() => {
    readyRef.current = engineReady;
  });

  useEffect(() => {
    let lastToasted: string | null = null;
    // Only live entries arrive here; the history the stream sends first goes unheard.
    return client.streamLogs((entry) => {
      if (entry.level !== 'error' || !readyRef.current || entry.msg === lastToasted) return;
      lastToasted = entry.msg;
      toast.push({ variant: 'error', text: entry.msg, durationMs: 0 });
    });
  }, [client, toast]);

  return null;
}
