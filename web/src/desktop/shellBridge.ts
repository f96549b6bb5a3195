// The page's side of the desktop shell's command bridge. Nothing else reads the global.

interface ShellBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  listen?(event: string, handler: (record: unknown) => void): Promise<() => void>;
}

const SHELL_GLOBAL = '__ORVIA_SHELL__';

function shellBridge(): ShellBridge | undefined {
  const value = (window as unknown as Record<string, unknown>)[SHELL_GLOBAL];
  if (value && typeof (value as ShellBridge).invoke === 'function') return value as ShellBridge;
  return undefined;
}

/** Runs a shell command; outside the shell it fails, so callers check `isDesktopShell` first. */
export function invokeShell(command: string, args?: Record<string, unknown>): Promise<unknown> {
  const bridge = shellBridge();
  if (!bridge) return Promise.reject(new Error('not inside the desktop shell'));
  return bridge.invoke(command, args);
}

/** True when the page runs inside the desktop shell. */
export function isDesktopShell(): boolean {
  return shellBridge() !== undefined;
}

const DEV_VERSION = 'dev';

/** The packaged version inside the shell; "dev" outside it, for an empty answer or a failure. */
export async function getAppVersion(): Promise<string> {
  const bridge = shellBridge();
  if (!bridge) return DEV_VERSION;
  try {
    const version = await bridge.invoke('plugin:app|version');
    return typeof version === 'string' && version !== '' ? version : DEV_VERSION;
  } catch {
    return DEV_VERSION;
  }
}

/** An event the shell delivers: its name, the listener's id and the payload. */
export type ShellEventHandler = (record: unknown) => void;

/**
 * Subscribes to a shell event; resolves to the function that ends the subscription. Outside the
 * shell it fails, so callers check `isDesktopShell` first.
 */
export function listenShellEvent(event: string, handler: ShellEventHandler): Promise<() => void> {
  const bridge = shellBridge();
  if (!bridge?.listen) return Promise.reject(new Error('not inside the desktop shell'));
  return bridge.listen(event, handler);
}

/** The shell's word that the engine it started has ended: the page no longer reaches the engine port. */
export const ENGINE_STOPPED_EVENT = 'engine-stopped';

/**
 * Runs `handler` each time the shell sees its engine end; outside the shell never. Returns the
 * unsubscribe, which also holds when the subscription completes after it.
 */
export function onEngineStopped(handler: () => void): () => void {
  if (!isDesktopShell()) return () => {};
  let gone = false;
  let unlisten: (() => void) | undefined;
  listenShellEvent(ENGINE_STOPPED_EVENT, handler)
    .then((stop) => {
      if (gone) stop();
      else unlisten = stop;
    })
    .catch((err: unknown) => console.error('engine-stopped subscription failed', err));
  return () => {
    gone = true;
    unlisten?.();
  };
}

/** The shell's current screenshot-overlay flag; rejects outside the shell or when asking fails. */
export async function getOverlayEnabled(): Promise<boolean> {
  return (await invokeShell('get_overlay_enabled')) === true;
}

/** Turns the floating capture button and its global shortcut on or off; rejects with the shell's error. */
export async function setOverlayEnabled(enabled: boolean): Promise<void> {
  await invokeShell('set_overlay_enabled', { enabled });
}
