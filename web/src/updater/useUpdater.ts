import { useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import { loadDemoUpdateTransport } from '../boot/createClient';
import { isDesktopShell } from '../desktop/shellBridge';
import { shellUpdater } from '../desktop/updaterBridge';
import { UpdaterMachine } from './model/machine';
import { shellTransport } from './model/shellTransport';
import { lazyTransport, noopTransport } from './model/transports';
import type { UpdateTransport, UseUpdaterResult } from './model/types';
import { updaterLog } from './updaterLog';

/** Chosen once per frame: demo with `demo` and `update`, the shell's inside it, else nothing. */
export function chooseTransport(search: string, inShell: boolean): UpdateTransport {
  const params = new URLSearchParams(search);
  if (params.has('demo') && params.has('update')) return lazyTransport(loadDemoUpdateTransport);
  if (inShell) return shellTransport(shellUpdater, updaterLog);
  return noopTransport();
}

/** The one self-update machine of the frame; its timer and late results end with it. */
export function useUpdater(): UseUpdaterResult {
  const [machine] = useState(
    () => new UpdaterMachine(chooseTransport(window.location.search, isDesktopShell()), updaterLog),
  );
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
