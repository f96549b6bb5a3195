// The debug tools while they are available: console capture, the error count of the console
// toggle's badge, and the console opened when developer mode is switched on.
import { useEffect, useRef, useState } from 'react';
import type { Client, FileSettings } from '../api';
import { PAGE_FLAGS } from '../flags';
import { initDebugLogger, type DebugLoggerHandle } from '../diagnostics';

export function useDebugTools(client: Client, settings: FileSettings | null, openConsole: () => void) {
  const developerMode = settings?.ui?.developerMode === true;
  const available = PAGE_FLAGS.debugToolsHardEnabled || developerMode;
  const [logger, setLogger] = useState<DebugLoggerHandle | null>(null);

  useEffect(() => {
    if (!available) return;
    // Capture comes with the first load, not a later chunk, so it starts with the frame and what
    // the page writes to the console meanwhile is kept.
    const handle = initDebugLogger(client);
    setLogger(handle);
    return () => {
      handle.stop();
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
