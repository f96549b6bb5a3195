import { useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import type { LazyArea } from '../ui';
import { LazyUpdaterMachine, type UpdaterCode } from './model/lazyMachine';
import type { DemoUpdates, UseUpdaterResult } from './model/types';

/** The one self-update machine of the frame, from `code` once it has loaded, on the demo's transport
 * when the page hands one in; its timer and late results end with it. */
export function useUpdater(code: LazyArea<UpdaterCode>, demoUpdates: DemoUpdates | null = null): UseUpdaterResult {
  const [machine] = useState(() => new LazyUpdaterMachine(code, demoUpdates));
  useEffect(() => {
    machine.start();
    return () => machine.dispose();
  }, [machine]);
  const state = useSyncExternalStore(machine.subscribe, machine.snapshot);
  return useMemo(
    () => ({
      ...state,
      setEnabled: machine.setEnabled,
      setToken: machine.setToken,
      clearToken: machine.clearToken,
      checkNow: machine.checkNow,
      update: machine.update,
      restart: machine.restart,
    }),
    [state, machine],
  );
}
