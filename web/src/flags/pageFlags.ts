// Flags of the page address, read once when the module loads.

export interface PageFlags {
  demoMode: boolean;
  debugQuery: boolean;
  /** `coding-run` counts only together with `demo`. */
  codingRunDeepLink: boolean;
  /** The debug tools are on whatever the settings say. */
  debugToolsHardEnabled: boolean;
}

export function readPageFlags(search: string, developmentBuild: boolean): PageFlags {
  const params = new URLSearchParams(search);
  const demoMode = params.has('demo');
  const debugQuery = params.has('debug');
  return {
    demoMode,
    debugQuery,
    codingRunDeepLink: demoMode && params.has('coding-run'),
    debugToolsHardEnabled: debugQuery || (developmentBuild && !demoMode),
  };
}

export const PAGE_FLAGS: PageFlags = readPageFlags(window.location.search, import.meta.env.DEV);

export const DEMO_MODE = PAGE_FLAGS.demoMode;

/** The debug console starts open only when the page address carries `debug`. */
export function debugConsoleAutoOpen(): boolean {
  return PAGE_FLAGS.debugQuery;
}
