// The debug tools while they are available: console capture, the error count of the console
// toggle's badge, and the console opened when developer mode is switched on.
import { useEffect, useRef, useState } from 'react';
import type { Client, FileSettings } from '../api';
import { PAGE_FLAGS } from '../flags';
import type { DebugLoggerHandle } from '../diagnostics';
import { diagnosticsArea } from './areaLoaders';

export function useDebugTools(client: Client, settings: FileSettings | null, openConsole: () => void) {
  const developerMode = settings?.ui?.developerMode === true;
  const available = PAGE_FLAGS.debugToolsHardEnabled || developerMode;
  const [logger, setLogger] = useState<DebugLoggerHandle | null>(null);

  useEffect(() => {
    if (!available) return;
    let live = true;
    let handle: DebugLoggerHandle | null = null;
    // A failed load of the area's code (the engine restarting, say) is not the end of the capture:
    // it starts once the code has come, whichever later use of the area loads it.
    void diagnosticsArea
      .load()
      .catch(() => diagnosticsArea.whenLoaded())
      .then(({ initDebugLogger }) => {
        if (!live) return;
        handle = initDebugLogger(client);
        setLogger(handle);
      });
    return () => {
      live = false;
      handle?.stop();
      setLogger(null);
    };
  }, [available, client]);

  // Error entries in the capture's local buffer.
  const [errorCount, setErrorCount] = useState(0);
  useEffect(() => {
    if (!logger) {
      setErrorCount(0);
      return;
    }
    setErrorCount(logger.buffer.filter((entry) => entry.level === 'error').length);
    return logger.subscribe((entry) => {
      if (entry.level === 'error') setErrorCount((count) => count + 1);
    });
  }, [logger]);

  // Developer mode switched on while the page is open opens the console; on at boot does not.
  const seenDeveloperMode = useRef<boolean | null>(null);
  const latestOpenConsole = useRef(openConsole);
  useEffect(() => {
    latestOpenConsole.current = openConsole;
  });
  useEffect(() => {
    if (!settings) return;
    if (seenDeveloperMode.current === false && developerMode) latestOpenConsole.current();
    seenDeveloperMode.current = developerMode;
  }, [settings, developerMode]);

  return { available, logger, errorCount };
}
