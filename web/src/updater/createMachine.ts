// The frame's self-update machine and the transport it talks to, which come with the updater's
// views rather than with the first screen.
import { loadDemoUpdateTransport } from '../boot/createClient';
import { isDesktopShell } from '../desktop/shellBridge';
import { shellUpdater } from '../desktop/updaterBridge';
import { UpdaterMachine } from './model/machine';
import { shellTransport } from './model/shellTransport';
import { lazyTransport, noopTransport } from './model/transports';
import type { UpdateTransport } from './model/types';
import { updaterLog } from './updaterLog';

/** Chosen once per frame: demo with `demo` and `update`, the shell's inside it, else nothing. */
export function chooseTransport(search: string, inShell: boolean): UpdateTransport {
  const params = new URLSearchParams(search);
  if (params.has('demo') && params.has('update')) return lazyTransport(loadDemoUpdateTransport);
  if (inShell) return shellTransport(shellUpdater, updaterLog);
  return noopTransport();
}

export function createUpdaterMachine(): UpdaterMachine {
  return new UpdaterMachine(chooseTransport(window.location.search, isDesktopShell()), updaterLog);
}
