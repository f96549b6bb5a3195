// One ZADT_TOV installation at a time; answers of an earlier start, or of a closed panel, are dropped.
import { useCallback, useReducer, useRef } from 'react';
import { type Client, type SAPSystem, messageOf } from '../../api';
import { skipGitService, zadtTovReducer, type ZadtTovInstall } from '../model/zadtTov';

export type ZadtTovClient = Pick<Client, 'zadtTovStatus' | 'installZadtTov'>;

export interface ZadtTovInstaller {
  state: ZadtTovInstall | null;
  start(row: SAPSystem): void;
  confirm(): void;
  /** The confirmation closed without "Install". */
  dismiss(): void;
  close(): void;
}

export function useZadtTovInstall(client: ZadtTovClient): ZadtTovInstaller {
  const [state, dispatch] = useReducer(zadtTovReducer, null);
  const starts = useRef(0);
  const stateRef = useRef(state);
  stateRef.current = state;

  const start = useCallback(
    (row: SAPSystem) => {
      starts.current += 1;
      const startId = starts.current;
      dispatch({ type: 'start', startId, row });
      client
        .zadtTovStatus(row.id)
        .then((status) => dispatch({ type: 'probed', startId, status }))
        .catch((err) => dispatch({ type: 'failed', startId, error: messageOf(err) }));
    },
    [client],
  );

  const confirm = useCallback(() => {
    const current = stateRef.current;
    if (!current || current.phase !== 'confirm') return;
    const { startId, systemId, status } = current;
    // Read by the dismissal that the dialog sends right after the confirmation.
    stateRef.current = { ...current, phase: 'installing' };
    dispatch({ type: 'confirm' });
    client
      .installZadtTov({ systemId, skipGitService: skipGitService(status) })
      .then((result) => dispatch({ type: 'installed', startId, result }))
      .catch((err) => dispatch({ type: 'failed', startId, error: messageOf(err) }));
  }, [client]);

  const close = useCallback(() => dispatch({ type: 'close' }), []);

  const dismiss = useCallback(() => {
    if (stateRef.current?.phase === 'confirm') dispatch({ type: 'close' });
  }, []);

  return { state, start, confirm, dismiss, close };
}
