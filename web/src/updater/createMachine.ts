// The frame's self-update machine and the transport it talks to, which come with the updater's
// views rather than with the first screen.
import { isDesktopShell } from '../desktop/shellBridge';
import { shellUpdater } from '../desktop/updaterBridge';
import { UpdaterMachine } from './model/machine';
import { shellTransport } from './model/shellTransport';
import { lazyTransport, noopTransport } from './model/transports';
import type { DemoUpdates, UpdateTransport } from './model/types';
import { updaterLog } from './updaterLog';

/** Chosen once per frame: the demo's when the page handed one in, the shell's inside it, else nothing. */
export function chooseTransport(demoUpdates: DemoUpdates | null, inShell: boolean): UpdateTransport {
  if (demoUpdates) return lazyTransport(demoUpdates);
  if (inShell) return shellTransport(shellUpdater, updaterLog);
  return noopTransport();
}

export function createUpdaterMachine(demoUpdates: DemoUpdates | null): UpdaterMachine {
  return new UpdaterMachine(chooseTransport(demoUpdates, isDesktopShell()), updaterLog);
}
