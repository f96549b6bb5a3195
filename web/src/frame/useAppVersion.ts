import { useEffect, useState } from 'react';
import { getAppVersion } from '../desktop/shellBridge';

/**
 * The program's version for the rail's footer: "dev" until the shell has answered (or without a
 * shell, or on a failure). The frame stands as long as the page, so the answer always has a place.
 */
export function useAppVersion(): string {
  const [version, setVersion] = useState('dev');
  useEffect(() => {
    void getAppVersion().then(setVersion);
  }, []);
  return version;
}
